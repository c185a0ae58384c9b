# Marks of views: the unfinished-task icon widget and the shadow that
# highlights a graphics item.
list(APPEND VIEW_SOURCES UnfinishedTaskIconWidget.cpp CustomShadowEffect.cpp)
list(APPEND VIEW_TEST_SOURCES tests/TaskMarks_tests.cpp)
set(VIEW_TASK_PICTURES UnfinishedTaskIcon.png UnfinishedTaskIcon_Disabled.png)
list(TRANSFORM VIEW_TASK_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
# The View target is made after the fragments.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_task_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${VIEW_TASK_PICTURES})
