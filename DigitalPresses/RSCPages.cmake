# The common base of the refine-spot-colours wizard's own pages.
list(APPEND DIGITALPRESSES_SOURCES RSCPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCPage_tests.cpp)
