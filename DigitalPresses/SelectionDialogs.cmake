# The choosers pairing a colour strategy with a press configuration.
list(APPEND DIGITALPRESSES_SOURCES
  SelectCalibrationDialog.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/SelectCalibrationDialog_tests.cpp)
list(APPEND DIGITALPRESSES_LIBS InkBooks Strategies InkLimitations)
