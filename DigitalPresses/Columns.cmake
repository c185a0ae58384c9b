# The configuration columns of the digital-press lists.
list(APPEND DIGITALPRESSES_SOURCES
  DigitalPressColumns.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/DigitalPressColumns_tests.cpp)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources DigitalPresses digitalpresses_column_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/SmallFlagIcon.png)
