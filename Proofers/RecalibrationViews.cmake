# Check-and-recalibrate result views: the page base, sample list and cycle
# metrics, the relinearization curves, page and details, the gamut reduction
# dialog and the recalibration report.
list(APPEND PROOFERS_SOURCES
  CRWizardData.cpp
  CRRefinementViews.cpp
  RelinearizationCurves.cpp
  SelectGamutReductionDialog.cpp
  LinearizationInkList.cpp
  CRRelinResultPage.cpp
  RelinDetailsWidget.cpp
  RecalibrationReportDialog.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/CRRefinementViews_tests.cpp
  tests/RelinearizationCurves_tests.cpp
  tests/SelectGamutReductionDialog_tests.cpp
  tests/CRRelinResultPage_tests.cpp
  tests/RelinDetailsWidget_tests.cpp
  tests/RecalibrationReportDialog_tests.cpp)
# The relinearization views read measurement charts and convert process
# colours through the colour library.
list(APPEND PROOFERS_LIBS HueCoreShared HueKernelShared HueMeasureUiShared)
# The state icons of the sample list and the report's window icon.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources Proofers proofers_recalibration_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/status-ready2merge-16h.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/status-new-16h.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/proofer_xs.png)
