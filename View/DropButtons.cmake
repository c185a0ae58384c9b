# The compare and print-ink-book tool-bar buttons that take dropped inks,
# ink-book entries and ink books.
list(APPEND VIEW_SOURCES CompareActionButton.cpp)
list(APPEND VIEW_TEST_SOURCES tests/CompareActionButton_tests.cpp)
list(APPEND VIEW_LIBS Widgets Models)
