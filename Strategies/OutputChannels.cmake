# Switching a strategy's output channels off and on.
list(APPEND STRATEGIES_SOURCES InkSetDisablerDialog.cpp)
list(APPEND STRATEGIES_TEST_SOURCES tests/InkSetDisablerDialog_tests.cpp)
