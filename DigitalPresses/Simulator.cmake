# The press front-end simulator dialog.
list(APPEND DIGITALPRESSES_SOURCES
  DigitalPressSimulatorDialog.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/DigitalPressSimulatorDialog_tests.cpp)
# The one instance of the dialog lives with the profiles module.
list(APPEND DIGITALPRESSES_LIBS Profiles)
