# Printing swatch charts of ink books: the record shared by the dialog, its
# tabs and the chart worker, and the LAYOUT tab.
list(APPEND INKBOOKS_SOURCES PrintInkBookData.cpp PrintInkBookLayoutTab.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/PrintInkBookData_tests.cpp tests/PrintInkBookLayoutTab_tests.cpp)
