# Chart parameter initialisation: the common page grid of the instrument
# base, the instrument presets and the printer layouts of their own.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitCommon.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartGrid_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartInitCommon_tests.cpp
)
