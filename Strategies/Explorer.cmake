# The strategies explorer with its verbs, the gamut check context and tool,
# and the module's start-up registering the explorer.
list(APPEND STRATEGIES_SOURCES
  StrategiesExplorerController.cpp
  StrategyGamutCheckController.cpp
  StrategyGamutCheckWidget.cpp
  StrategiesModule.cpp
  StrategiesExplorerController.h
  StrategyGamutCheckController.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/StrategiesExplorer_tests.cpp tests/StrategyGamutCheck_tests.cpp)
