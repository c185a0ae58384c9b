# The gamut check's ink list: its rows loaded and converted per strategy.
list(APPEND VIEW_TEST_SOURCES tests/GamutCheckListModel_tests.cpp)
