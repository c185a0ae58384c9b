# Page layouts of the strip instruments (EyeOneRev1, EyeOneV, KM_FDx,
# SpyderPrint, SpectroPad) and of the mark layouts (SpectroLFP_R,
# SpectroScan), drawn on the page-writing frame.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EyeOneRev1Page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EyeOneVPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KM_FDxPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectroLFP_RPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectroPadPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectroScanPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpyderPrintPage.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PageShapes_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/StripLayoutInvariants_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EyeOneRev1Page_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EyeOneVPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/KM_FDxPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SpectroLFP_RPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SpectroPadPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SpectroScanPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SpyderPrintPage_tests.cpp
)
