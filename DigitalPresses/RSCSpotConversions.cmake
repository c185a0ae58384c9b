# The refine-spot-colours wizard's tables of spot conversions.
list(APPEND DIGITALPRESSES_SOURCES RSCSpotConversions.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCSpotConversions_tests.cpp)
