# Columns and groups of profile lists.
list(APPEND VIEW_SOURCES ProfileLists.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ProfileLists_tests.cpp)
list(APPEND VIEW_LIBS Models)
