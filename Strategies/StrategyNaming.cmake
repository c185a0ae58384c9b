# Strategy names: the name checks and the dialog that creates a strategy.
list(APPEND STRATEGIES_SOURCES StrategyNames.cpp CreateStrategyDialog.cpp)
list(APPEND STRATEGIES_TEST_SOURCES tests/StrategyNaming_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared)
# The explorer's tool bar beside its create dialog.
list(APPEND STRATEGIES_SOURCES StrategiesToolBar.cpp)
list(APPEND STRATEGIES_TEST_SOURCES tests/StrategiesToolBar_tests.cpp)
