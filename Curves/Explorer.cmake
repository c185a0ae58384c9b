# The curves explorer and the module's start-up registering it.
list(APPEND CURVES_SOURCES
  CurvesExplorerController.cpp
  ModuleInitialisers.cpp)
list(APPEND CURVES_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/CurvesExplorerController_tests.cpp)
