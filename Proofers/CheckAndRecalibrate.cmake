# The check-and-recalibrate wizard and its session over the desktop
# recalibration library.
list(APPEND PROOFERS_SOURCES
  ProoferRecalibrationSession.cpp
  CheckAndRecalibrateWizard.cpp
  CRSummaryPage.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/ProoferRecalibrationSession_tests.cpp
  tests/CheckAndRecalibrateWizard_tests.cpp)
list(APPEND PROOFERS_LIBS HueDeviceRegistryUi_RecalShared)
