# The map-inks section: the mapping list, its buttons and name rules, and
# the preview of an ink book's mapped inks.
list(APPEND STRATEGIES_SOURCES
  MappingList.cpp
  MappingOptionsWidget.cpp
  SEMapInksSection.cpp
  MappingList.h
  MappingOptionsWidget.h
  SEMapInksSection.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/SEMapInksSection_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources Strategies strategies_map_inks_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ArrowRight.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/AddInkBookMapping.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/AddInkMapping.png)
