# The refine-spot-colours wizard's automatic method: out-of-gamut colours,
# chart pages and the print page of the test chart.
list(APPEND DIGITALPRESSES_SOURCES RSCAutomaticMethodPages.cpp RSCPrintTargetPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCAutomaticMethodPages_tests.cpp tests/RSCPrintTargetPage_tests.cpp)
