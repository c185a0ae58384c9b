# Printing and measuring inline on a press, checking and remeasuring a
# measured chart, overprint-chart layouts and a device's profile.
list(APPEND WIZARDPARTS_SOURCES
  InlineMeasurementSession.cpp
  InlineMeasurementPrintPage.cpp
  RemeasurePatchDialog.cpp
  CheckProfileMeasurementsPage.cpp
  LayoutFileInfoDialog.cpp
  SelectProfileLayoutPage.cpp
  SetProfileForConfigurationDialog.cpp)
list(APPEND WIZARDPARTS_TEST_SOURCES
  tests/InlineMeasurementPrintPage_tests.cpp
  tests/RemeasurePatchDialog_tests.cpp
  tests/CheckProfileMeasurementsPage_tests.cpp
  tests/LayoutFileInfoDialog_tests.cpp
  tests/SelectProfileLayoutPage_tests.cpp
  tests/SetProfileForConfigurationDialog_tests.cpp)
# Inline tickets are written through the press front-end library.
list(APPEND WIZARDPARTS_LIBS Models HueDfeLinkShared)
# The check page repairs patches through the colour tools' measurement editor.
list(APPEND WIZARDPARTS_LIBS HueToolsShared)
# Chart layouts and their PDF files live in the measurement library.
list(APPEND WIZARDPARTS_LIBS HueMeasureShared)
