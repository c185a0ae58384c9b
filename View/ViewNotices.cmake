# Notices of views: the delayed "UPDATING GUI..." dialog around long
# rebuilds.
list(APPEND VIEW_SOURCES ShowUpdatingDialog.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ShowUpdatingDialog_tests.cpp)
