# The exceptions of the convert-spot-colours section: their items, list,
# columns and action button.
list(APPEND STRATEGIES_SOURCES Private/Source/ExceptionsList.cpp ExceptionsList.h
  Private/Source/ExceptionsWidget.cpp ExceptionsWidget.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ExceptionsList_tests.cpp)
