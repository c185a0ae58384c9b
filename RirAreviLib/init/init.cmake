# Chart parameter initialisation: the common page grid, the instrument
# presets and the printer layouts of their own.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitHpZ.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitCanon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitEpson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitPresets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartInitStripAdjust.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/init/ChartGrid_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/init/ChartInitCommon_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/init/ChartInitPrinterLayouts_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/init/ChartInitPresets_tests.cpp
)
