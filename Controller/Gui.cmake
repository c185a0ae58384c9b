# Qt parts of the application core.
list(APPEND CONTROLLER_SOURCES
  SingleInstance.cpp Application.cpp ModuleInitialiser.cpp
)
list(APPEND CONTROLLER_TEST_SOURCES
  tests/SingleInstance_tests.cpp tests/Application_tests.cpp
)
