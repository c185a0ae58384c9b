# Front end: the chart session, the instrument factory and the exported
# createChart entry.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RirArevi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartFileMove.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/frontend/RirArevi_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/frontend/CreateChart_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/frontend/ChartInitFrontEnd_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/frontend/FactoryStripLayouts_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/frontend/ReferenceReadOnce_tests.cpp
)

# The exported entry is compiled once per deliverable, and into the tests.
list(APPEND RIRAREVI_ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CreateChart.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CreateChart.cpp
)
