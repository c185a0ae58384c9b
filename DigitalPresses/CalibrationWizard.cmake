# The press calibration wizard: its shared data, frame and pages, quitting
# and resuming, and the set-profile dialog of a press configuration.
list(APPEND DIGITALPRESSES_SOURCES
  DPCWizardData.cpp DPCPages.cpp DigitalPressCalibrateWizard.cpp DigitalPressChooseProfileDialog.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/CalibrationWizard_tests.cpp)
