# Colour-object rows: the row item with its icons and swatches, the keys
# that carry objects through drag and drop, the columns of colour-object
# lists, and the pictures they show.
list(APPEND VIEW_SOURCES ColorObjectItem.cpp ColorObjectKeys.cpp ColorObjectNameColumn.cpp ColorObjectListColumns.cpp)
list(APPEND VIEW_TEST_SOURCES
  tests/ColorObjectItem_tests.cpp tests/ColorObjectKeys_tests.cpp tests/ColorObjectColumns_tests.cpp)
# The items wrap the colour-object models and read their keyword records.
list(APPEND VIEW_LIBS Models Keywords)
set(VIEW_ROW_PICTURES
  SmallMissingIcon.png PantoneInkBookIcon.png BigPantoneLiveIcon.png BigProfileIcon.png BigProfileIcon-ICC.png
  BigStrategyIcon.png ReadOnlyIcon.png UnderConstructionIcon.png)
list(TRANSFORM VIEW_ROW_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_row_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${VIEW_ROW_PICTURES})
