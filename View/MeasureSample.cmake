# Measuring one sample with the spectrophotometer (or the simulated one):
# the measure-sample dialog and its preview.
list(APPEND VIEW_SOURCES MeasureSampleDialog.cpp)
list(APPEND VIEW_TEST_SOURCES tests/MeasureSampleDialog_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Models Preferences HueMeasureUiShared HueKernelShared HueCoreShared)
