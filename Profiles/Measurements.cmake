# A profile's measurements: the edit session, the check-measurements
# widget, the measurement view and the profile settings dialog.
list(APPEND PROFILES_SOURCES
  ProfileMeasurementEditSession.cpp
  CheckMeasurementsWidget.cpp
  ProfileMeasurementView.cpp
  ProfileLayoutAssignDialog.cpp)
list(APPEND PROFILES_TEST_SOURCES tests/ProfileMeasurements_tests.cpp)
list(APPEND PROFILES_LIBS HueMeasureUiShared HueMeasureShared)
