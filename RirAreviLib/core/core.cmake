# Core records shared by every layer: chart parameters, units, error codes,
# the chart colour and the colour writers, output file names.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorCtrlErrors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartFileNames.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/core/ChartParams_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/core/ColorCtrlErrors_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/core/ColorWriters_tests.cpp
)
