# The dialog that creates an overprint chart: its controls, the chart's
# sizing from the instrument's limits, the previews and the saving.
list(APPEND LAYOUTS_SOURCES CreateOverprintChartDialog.cpp)
list(APPEND LAYOUTS_TEST_SOURCES tests/CreateOverprintChartDialog_tests.cpp)
list(APPEND LAYOUTS_LIBS HueChartShared HueKernelShared)
