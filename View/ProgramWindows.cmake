# Windows of the program as a whole rather than of one main window: the log
# window with its error-logger fork, the splash screen and the about box.
list(APPEND VIEW_SOURCES LogWindow.cpp)
list(APPEND VIEW_TEST_SOURCES tests/LogWindow_tests.cpp)
list(APPEND VIEW_LIBS AppServices)
