# The grouper of configuration lists with its press-model pictures, and the
# set-up button of a configuration row.
list(APPEND DIGITALPRESSES_SOURCES
  ConfigurationGrouper.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/ConfigurationGrouper_tests.cpp)
set(DIGITALPRESSES_GROUP_PICTURES DigitalPressHPGroupIcon.png DigitalPressDurstGroupIcon.png
  DigitalPressEpsonGroupIcon.png 20-000-ARAD-small-schema-frontGroupIcon.png ARAVA-30000-front-viewGroupIcon.png
  Gilboa-small-schema-002GroupIcon.png Small-schema-Barkan-08GroupIcon.png ws4500_R2R_TamoGroupIcon.png
  WS4600GroupIcon.png)
list(TRANSFORM DIGITALPRESSES_GROUP_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources DigitalPresses digitalpresses_group_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${DIGITALPRESSES_GROUP_PICTURES})
