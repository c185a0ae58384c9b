# The exceptions of the convert-spot-colours section: their items, list,
# columns and action button.
list(APPEND STRATEGIES_SOURCES Private/Source/ExceptionsList.cpp ExceptionsList.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ExceptionsList_tests.cpp)
