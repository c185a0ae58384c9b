# The measuring-instrument control and the measurement-chart geometry.
list(APPEND CONTROLLER_SOURCES SpectroControl.cpp ChartGeometry.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/SpectroControl_tests.cpp tests/ChartGeometry_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS HueChartShared)
