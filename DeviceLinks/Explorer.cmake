# The device links explorer and the module's start-up registering it.
list(APPEND DEVICELINKS_SOURCES
  DeviceLinksExplorerController.cpp
  ModuleInitialisers.cpp)
list(APPEND DEVICELINKS_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/DeviceLinksExplorerController_tests.cpp)
