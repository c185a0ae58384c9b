# Instrument layout base: geometry of the instrument classes, Epson strips,
# chart identifiers and the drawing helpers of the page writers.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EpsonStrips.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/InstrumentGeometry_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EpsonStrips_tests.cpp
)
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OctalDigits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartIdCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortedReferenceMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewColors.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartIdCounter_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/LayoutHelpers_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/LabelColors_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HpZRowMarker_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SortedReferenceMatch_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PreviewData_tests.cpp
)
