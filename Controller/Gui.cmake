# Qt parts of the application core.
list(APPEND CONTROLLER_SOURCES
  LogWindow.cpp
  SingleInstance.cpp Application.cpp ModuleInitialiser.cpp
)
list(APPEND CONTROLLER_TEST_SOURCES
  tests/LogWindow_tests.cpp tests/SingleInstance_tests.cpp tests/Application_tests.cpp
)
