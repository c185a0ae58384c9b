# Contexts of a main window: the context controller, the context area with
# its title and tool bands, and the breadcrumb of the context stack.
list(APPEND CONTROLLER_SOURCES ContextController.cpp ContextArea.cpp ContextStackWidget.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/ContextArea_tests.cpp tests/ContextStackWidget_tests.cpp
            tests/ContextController_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS View Widgets Models)
