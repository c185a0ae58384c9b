# The navigator's section lists (library, devices, enterprise servers) with
# their shared list, model, rows and filter, and the gamut-check statistics
# whose rows, like the sections', are reached through itemModelFromIndex.
list(APPEND VIEW_SOURCES GamutCheckItems.cpp GamutCheckStrategyModel.cpp)
list(APPEND VIEW_TEST_SOURCES tests/GamutCheckStatistics_tests.cpp)
list(APPEND VIEW_LIBS Models Widgets Preferences)
list(APPEND VIEW_SOURCES LibrarySectionLists.cpp NavigatorSectionViews.cpp)
list(APPEND VIEW_TEST_SOURCES tests/LibrarySectionLists_tests.cpp tests/NavigatorSectionViews_tests.cpp)
# The section icons of the navigator's lists.
set(VIEW_SECTION_PICTURES
  SmallInkBooksIcon.png SmallProfilesIcon.png SmallStrategiesIcon.png SmallOverprintChartIcon.png
  SmallInkLimitationSetIcon.png SmallProofersIcon.png SmallDigitalPressesIcon.png SmallEnterpriseServerIcon.png)
list(TRANSFORM VIEW_SECTION_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_section_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${VIEW_SECTION_PICTURES})
