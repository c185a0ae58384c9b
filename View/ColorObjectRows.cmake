# Colour-object rows: the row item with its icons and swatches, the keys
# that carry objects through drag and drop, the columns of colour-object
# lists, the error rows and delete warnings, the save-name check, and the
# pictures they show.
list(APPEND VIEW_SOURCES
  ColorObjectItem.cpp ColorObjectKeys.cpp ColorObjectNameColumn.cpp ColorObjectListColumns.cpp
  ColorObjectErrorItems.cpp DeleteWarnings.cpp SaveFileNames.cpp)
list(APPEND VIEW_TEST_SOURCES
  tests/ColorObjectItem_tests.cpp tests/ColorObjectKeys_tests.cpp tests/ColorObjectColumns_tests.cpp
  tests/DeleteWarnings_tests.cpp)
# The items wrap the colour-object models and read their keyword records;
# the delete warnings ask the task records which objects they use.
list(APPEND VIEW_LIBS Models Keywords IncompleteWork)
set(VIEW_ROW_PICTURES
  SmallMissingIcon.png PantoneInkBookIcon.png BigPantoneLiveIcon.png BigProfileIcon.png BigProfileIcon-ICC.png
  BigStrategyIcon.png ReadOnlyIcon.png UnderConstructionIcon.png HeaderUnfinishedTaskIcon.png status-nok-16h.png)
list(TRANSFORM VIEW_ROW_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_row_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${VIEW_ROW_PICTURES})
