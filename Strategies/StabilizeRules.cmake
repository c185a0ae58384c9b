# The rule lists of the stabilise rules dialog and their rule dialogs.
list(APPEND STRATEGIES_SOURCES StabilizeRulesWidgets.cpp StabilizeRulesWidgets.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/StabilizeRulesWidgets_tests.cpp)
