# Main windows: the window controller and its action table.
list(APPEND CONTROLLER_SOURCES WindowActionTable.cpp WindowController.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/WindowController_tests.cpp tests/ApplicationWindows_tests.cpp
            tests/MainWindowHosting_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS View Widgets)
