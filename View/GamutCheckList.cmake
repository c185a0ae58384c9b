# The gamut check's ink list: its rows loaded and converted per strategy, and its columns.
list(APPEND VIEW_TEST_SOURCES tests/GamutCheckListModel_tests.cpp)
list(APPEND VIEW_SOURCES GamutCheckColumns.cpp)
