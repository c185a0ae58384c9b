# Instrument layout: the measuring-instrument base, one header per instrument,
# strips, chart identifiers and the drawing helpers of the layouts.
list(APPEND RIRAREVI_SOURCES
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
