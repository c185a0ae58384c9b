# The check-and-recalibrate session over the desktop recalibration library.
list(APPEND PROOFERS_SOURCES
  ProoferRecalibrationSession.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/ProoferRecalibrationSession_tests.cpp)
list(APPEND PROOFERS_LIBS HueDeviceRegistryUi_RecalShared)
