# Instrument layout: the measuring-instrument base, one header per instrument,
# strips, chart identifiers and the drawing helpers of the layouts.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MeasureInstrument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/BlackYellowStrips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Canon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Dtp20.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Dtp41.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Dtp45.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Dtp70.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Epson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/EpsonILS30.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/EpsonStripLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/EyeOne.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/EyeOnePro2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/EyeOneRev1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/EyeOneV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/HpZ.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/ICColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/ISis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/Io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/KM_FDx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/SpectroLFP_R.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/SpectroPad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/SpectroScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/SpyderPrint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instruments/WarmUpPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EpsonStrips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EyeOnePro2Strips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartIdCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortedReferenceMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OctalDigits.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/InstrumentGeometry_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/EpsonStrips_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/ChartIdCounter_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/LayoutHelpers_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/LabelColors_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/SortedReferenceMatch_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/PreviewData_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/layout/EyeOnePro2Strips_tests.cpp
)
