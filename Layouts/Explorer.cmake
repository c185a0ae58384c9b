# The layouts explorer with its columns, grouping, tool bar and selected
# chart view, the chart PDF files, and the module's start-up.
list(APPEND LAYOUTS_SOURCES
  LayoutChartPdfFiles.cpp
  LayoutDetailsView.cpp
  LayoutListColumns.cpp
  LayoutsExplorerController.cpp
  ModuleInitialisers.cpp)
list(APPEND LAYOUTS_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/LayoutsExplorer_tests.cpp)
list(APPEND LAYOUTS_LIBS Proofers HueMeasureShared HueMeasureUiShared)
