# The INKBOOK page of the print-ink-book dialog: which inks are printed.
list(APPEND INKBOOKS_SOURCES PrintInkBookInkSelectionTab.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/PrintInkBookInkSelectionTab_tests.cpp)
