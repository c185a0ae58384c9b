# The refine-spot-colours wizard's spot-conversions summary widget and the
# manual method's conversion widget.
list(APPEND DIGITALPRESSES_SOURCES RSCSpotConversionsSummaryWidget.cpp ManualRefineSpotConversionWidget.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCSpotConversionWidgets_tests.cpp)
