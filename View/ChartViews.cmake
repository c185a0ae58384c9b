# The chart views: a chart page drawn by the chart library in simulated
# print colours with its navigation, the statistics column beside it, and
# the refinement item they take their strategy from.
list(APPEND VIEW_SOURCES ChartView.cpp ChartRefinementItem.cpp ChartViewDetailsWidget.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ChartView_tests.cpp tests/ChartViewDetailsWidget_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Models Preferences HueChartShared HueMeasureUiShared HueCoreShared)
set(VIEW_CHART_PICTURES ZoomIn.png ZoomOut.png)
list(TRANSFORM VIEW_CHART_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_chart_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${VIEW_CHART_PICTURES})
