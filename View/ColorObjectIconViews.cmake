# Colour objects as icons and trees: the icon delegates and details panels,
# the icon model and views, the tree model and view, and the pictures of
# object kinds, view modes and drop-down cells.
list(APPEND VIEW_SOURCES ColorObjectIcons.cpp ColorObjectIconListView.cpp ColorObjectTreeView.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ColorObjectIcons_tests.cpp tests/ColorObjectIconListView_tests.cpp
  tests/ColorObjectTreeView_tests.cpp)
list(APPEND VIEW_LIBS Models Widgets)
set(VIEW_ICON_PICTURES
  SmallInkBookIcon.png BigInkBookIcon.png SmallDeviceLinksIcon.png AddLabInkToolIcon.png MeasureInkToolIcon.png
  ListViewIcon.png GroupedListViewIcon.png IconViewIcon.png GroupedIconViewIcon.png
  DisclosureTriangleClosedIcon.png DisclosureTriangleOpenIcon.png PlusMinus_MinusIcon.png PlusMinus_PlusIcon.png
  MiniDropDown.png MiniDropDown_Hover.png MiniDropDown_Selected.png MiniDropDown_HoverSelected.png)
list(TRANSFORM VIEW_ICON_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_icon_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${VIEW_ICON_PICTURES})
