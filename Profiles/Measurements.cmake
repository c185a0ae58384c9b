# A profile's measurements: the edit session, the check-measurements
# widget, the measurement view and the profile settings dialog.
list(APPEND PROFILES_SOURCES
  Private/Source/ProfileMeasurementEditSession.cpp
  Private/Source/CheckMeasurementsWidget.cpp
  Private/Source/ProfileMeasurementView.cpp
  Private/Source/ProfileLayoutAssignDialog.cpp)
list(APPEND PROFILES_TEST_SOURCES tests/ProfileMeasurements_tests.cpp)
list(APPEND PROFILES_LIBS HueMeasureUiShared HueMeasureShared)
