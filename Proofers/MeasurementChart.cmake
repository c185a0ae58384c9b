# The measurement chart of a layout CGATS.
list(APPEND PROOFERS_SOURCES MeasurementChart.cpp)
list(APPEND PROOFERS_LIBS HueChartShared)
