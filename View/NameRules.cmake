# Name rules of profiles and overprint charts.
list(APPEND VIEW_SOURCES NameRules.cpp)
list(APPEND VIEW_TEST_SOURCES tests/NameRules_tests.cpp)
list(APPEND VIEW_LIBS Models CommonBitsShared)
