# The bars that contexts show in the bands of the context area (title bar
# with its widget containers, tool bar) and the fitting of a window to the
# size its current context needs.
list(APPEND VIEW_SOURCES ContextTitleBar.cpp ContextToolBar.cpp WindowFitting.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ContextTitleBar_tests.cpp tests/WindowFitting_tests.cpp)
list(APPEND VIEW_LIBS Widgets)
