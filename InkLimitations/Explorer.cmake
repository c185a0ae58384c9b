# The ink limitations explorer, the dialog that gives a press configuration
# its ink limitation set, and the module's start-up.
list(APPEND INKLIMITATIONS_SOURCES
  InkLimitationAssignDialog.cpp
  InkLimitationsExplorerController.cpp
  ModuleInitialisers.cpp)
list(APPEND INKLIMITATIONS_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/InkLimitationsExplorer_tests.cpp)
