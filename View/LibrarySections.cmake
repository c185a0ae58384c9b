# The navigator's section lists (library, devices, enterprise servers) with
# their shared list, model, rows and filter, and the gamut-check statistics
# whose rows, like the sections', are reached through itemModelFromIndex.
list(APPEND VIEW_SOURCES GamutCheckItems.cpp GamutCheckStrategyModel.cpp)
list(APPEND VIEW_TEST_SOURCES tests/GamutCheckStatistics_tests.cpp)
list(APPEND VIEW_LIBS Models Widgets Preferences)
