# Unfinished tasks of press configurations: finding, marking and removing
# them, and the small helpers of the digital-press screens.
list(APPEND DIGITALPRESSES_SOURCES
  UnfinishedPressTasks.cpp UnfinishedTaskIcon.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/UnfinishedPressTasks_tests.cpp tests/UnfinishedTaskIcon_tests.cpp)
set(DIGITALPRESSES_TASK_PICTURES UnfinishedTaskIcon_NoGlow.png UnfinishedTaskIcon_NoGlow_Disabled.png
  RefineSpotColorsToolIcon.png ToolIconCalibrate.png)
list(TRANSFORM DIGITALPRESSES_TASK_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
# The library target exists only once the folder's list has run.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources DigitalPresses digitalpresses_task_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${DIGITALPRESSES_TASK_PICTURES})
