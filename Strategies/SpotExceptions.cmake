# The exceptions of the convert-spot-colours section: their items, list,
# columns and action button, the tab's menus and the jobs behind them.
list(APPEND STRATEGIES_SOURCES ExceptionsList.cpp ExceptionsList.h
  ExceptionsWidget.cpp ExceptionsWidget.h
  ExceptionsSelection.cpp ExceptionsMenus.cpp ConversionValuesTitle.cpp ExceptionsChanges.cpp)
list(APPEND STRATEGIES_TEST_SOURCES tests/ExceptionsList_tests.cpp tests/ExceptionsMenus_tests.cpp
  tests/ExceptionsChanges_tests.cpp)
