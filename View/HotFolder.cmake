# The hot-folder watcher: polls folders on a thread of its own and announces
# complete, removed and changed files on the GUI thread.
list(APPEND VIEW_SOURCES HotFolder.cpp)
list(APPEND VIEW_TEST_SOURCES tests/HotFolder_tests.cpp)
list(APPEND VIEW_LIBS AppServices)
