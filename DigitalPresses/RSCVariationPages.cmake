# The refine-spot-colours wizard's visual method: the ink variation controls.
list(APPEND DIGITALPRESSES_SOURCES InkVariationControl.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/InkVariationControl_tests.cpp)
