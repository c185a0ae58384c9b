# The digital-presses explorer of the library.
list(APPEND DIGITALPRESSES_SOURCES
  DigitalPressesExplorerController.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/DigitalPressesExplorerController_tests.cpp)
