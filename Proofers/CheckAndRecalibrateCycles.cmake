# The check-and-recalibrate wizard's print and result pages, the inline
# check-and-recalibrate dialog with its unattended cycles, and how the
# program opens them.
list(APPEND PROOFERS_SOURCES
  CRPrintPage.cpp
  CRResultPage.cpp
  CheckAndRecalibrateLaunch.cpp
  InlineCheckAndRecalibrateDialog.cpp
  ProoferChooseProfileDialog.cpp
  ProofersExplorerController.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/CRCycles_tests.cpp
  tests/InlineCheckAndRecalibrateDialog_tests.cpp
  tests/ProofersExplorer_tests.cpp
  tests/MeasurementModeGates_tests.cpp)
