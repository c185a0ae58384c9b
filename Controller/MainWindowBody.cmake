# The body of a main window and its library: navigator and selected-object
# areas, main widget, library controller with its section explorers, and
# the explorer base.
list(APPEND CONTROLLER_SOURCES NavigatorArea.cpp MainWidget.cpp LibraryController.cpp SectionExplorers.cpp
            ExplorerController.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/MainWindowBody_tests.cpp tests/LibraryController_tests.cpp
            tests/ExplorerController_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS View Widgets Models Keywords)
