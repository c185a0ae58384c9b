# The main window, its host interface and the colour-object clipboard.
list(APPEND VIEW_SOURCES MainWindow.cpp ColorObjectClipboard.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ColorObjectClipboard_tests.cpp tests/MainWindow_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Preferences)
