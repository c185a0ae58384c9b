# The shared columns of ink lists: name, ink book and definition type.
list(APPEND VIEW_SOURCES InkColumnDelegates.cpp)
list(APPEND VIEW_TEST_SOURCES tests/InkColumnDelegates_tests.cpp)
list(APPEND VIEW_LIBS Models Widgets)
