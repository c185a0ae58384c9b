# The measurement view of a section's data sets, with its statistics, zoom
# memory and the measured curves of its CURVES tab.
list(APPEND OCTAVANEVIEWS_SOURCES
  OvMeasurementView.cpp
  OvMeasurementStatistics.cpp
  OvMeasurementZoom.cpp
  OvMeasuredCurves.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OvMeasurementView_tests.cpp)
list(APPEND OCTAVANEVIEWS_LIBS HueMeasureUiShared HueToolsShared)
