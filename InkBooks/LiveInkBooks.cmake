# The explorer of the ink-library service's online ink books and its
# widgets.
list(APPEND INKBOOKS_SOURCES LiveInkBooksExplorerController.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/LiveInkBooksExplorer_tests.cpp)
