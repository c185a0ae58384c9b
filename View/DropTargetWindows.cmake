# The drop target window: a box that gathers dragged colour objects and shows
# them in list, grouped, icon and tree views.
list(APPEND VIEW_SOURCES DropTargetWindow.cpp)
list(APPEND VIEW_TEST_SOURCES tests/DropTargetWindow_tests.cpp)
list(APPEND VIEW_LIBS Models Widgets)
