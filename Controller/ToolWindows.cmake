# The registry through which modules offer tool windows on every main window.
list(APPEND CONTROLLER_SOURCES ToolWindows.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/ToolWindows_tests.cpp)
