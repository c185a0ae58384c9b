# The strategy editor as a context of the main window, with its tool bar.
list(APPEND STRATEGIES_SOURCES StrategyEditorController.cpp StrategyEditorController.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/StrategyEditorController_tests.cpp)
list(APPEND STRATEGIES_LIBS IncompleteWork)
