# The press front-end simulator dialog.
list(APPEND DIGITALPRESSES_SOURCES
  DigitalPressSimulatorDialog.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/DigitalPressSimulatorDialog_tests.cpp)
