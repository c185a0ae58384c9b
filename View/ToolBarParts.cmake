# The main window's tool-bar widgets and the explorers' keyword-names dialog.
list(APPEND VIEW_SOURCES ToolBarWidgets.cpp GetKeywordNamesDialog.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ToolBarWidgets_tests.cpp tests/GetKeywordNamesDialog_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Models)
