# The exceptions tab's refinement of spot colours, through runners that a
# higher module installs, and the reloads that follow it.
list(APPEND STRATEGIES_SOURCES ExceptionsRefine.cpp RefineSpotColorsRunners.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ExceptionsRefine_tests.cpp)
