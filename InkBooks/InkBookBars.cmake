# The title bar, tool bar and page spinner of the explorer of one ink book.
list(APPEND INKBOOKS_SOURCES InkBookBars.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/InkBookBars_tests.cpp)
