# The gamut check's comparison of colour strategies: the strategy table with
# its columns and drops, the buttons under it and the confirmation of added
# strategies, and the pane that holds them with the tolerance.
list(APPEND VIEW_SOURCES GamutCheckStrategiesList.cpp GamutCheckStrategiesActionButton.cpp
  GamutCheckStrategiesView.cpp)
list(APPEND VIEW_TEST_SOURCES tests/GamutCheckStrategiesList_tests.cpp tests/GamutCheckStrategiesActionButton_tests.cpp
  tests/GamutCheckStrategiesView_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Models Preferences)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_gamut_check_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/status-ok-16h.png)
