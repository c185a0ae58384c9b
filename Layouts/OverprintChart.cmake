# The widgets of the dialog that defines a new overprint chart: the chart
# preview and the length spin box.
list(APPEND LAYOUTS_SOURCES OverprintChartView.cpp)
list(APPEND LAYOUTS_TEST_SOURCES tests/OverprintChartView_tests.cpp)
