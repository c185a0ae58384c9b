# The press calibration wizard: its shared data, frame and pages, quitting
# and resuming, and the set-profile dialog of a press configuration.
list(APPEND DIGITALPRESSES_SOURCES
  DPCWizardData.cpp DPCSelectOverprintChartPage.cpp DPCPrintOverprintChartPage.cpp CheckMeasurementsPage.cpp
  SelectProfileNamePage.cpp DigitalPressCalibrateWizard.cpp DigitalPressChooseProfileDialog.cpp
  DPCCreateStrategyPage.cpp DPCSummaryPage.cpp ConfigurationMismatchColumns.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/CalibrationWizard_tests.cpp tests/CalibrationStrategies_tests.cpp tests/CalibrationSummary_tests.cpp
  tests/ConfigurationMismatchColumns_tests.cpp)
list(APPEND DIGITALPRESSES_LIBS HueToolsShared HueMeasureShared)
