# The one-object selector field with its exchangeable details part.
list(APPEND VIEW_SOURCES ColorObjectSelectorWidget.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ColorObjectSelectorWidget_tests.cpp)
list(APPEND VIEW_LIBS Widgets Models)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_selector_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/InfoIcon.png)
