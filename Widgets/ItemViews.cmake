# Item lists, column descriptions and the Qt models, proxies and views over them.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND WIDGETS_SOURCES
  ItemLists.cpp ItemGrouper.cpp ColumnDelegate.cpp ColumnQtModel.cpp ItemQtModelBase.cpp ListQtModel.cpp SortFilterProxyQtModel.cpp
  ExtendedHeaderView.cpp RevertingLineEdit.cpp ItemLabelTextEdit.cpp ItemDelegates.cpp BorderLines.cpp ListView.cpp
  ListViewBackground.cpp ListViewSizing.cpp ListViewHotSpots.cpp ListViewClickDelay.cpp InactiveSelectionPalette.cpp
  ColumnViews.cpp TreeQtModel.cpp TreeView.cpp RangeValueModel.cpp ToggleControls.cpp SearchModel.cpp
  GroupItemDelegate.cpp PixmapButton.cpp RowButtons.cpp CompleterForLineEdit.cpp ScaleControls.cpp
  IconItemDelegate.cpp IconListQtModel.cpp MultipleErrorsDialog.cpp SearchWidget.cpp IconListView.cpp
  IconListWidgetView.cpp SourceListView.cpp
)
list(APPEND WIDGETS_TEST_SOURCES
  tests/ItemLists_tests.cpp tests/ColumnDelegate_tests.cpp tests/ListQtModel_tests.cpp
  tests/SortFilterProxyQtModel_tests.cpp tests/ExtendedHeaderView_tests.cpp
  tests/TextEntryControls_tests.cpp tests/ItemDelegates_tests.cpp tests/ListView_tests.cpp
  tests/TreeQtModel_tests.cpp tests/SearchControls_tests.cpp
  tests/GroupRowsAndButtons_tests.cpp tests/RowButtons_tests.cpp
  tests/CompleterForLineEdit_tests.cpp tests/ScaleControls_tests.cpp tests/IconListViews_tests.cpp
  tests/SourceListView_tests.cpp
)
list(APPEND WIDGETS_TEST_LIBS Qt6::Test)
# The pictures the views draw (":/HeaderDropDown.png", ...), added once the
# library target exists.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources Widgets widgets_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/HeaderDropDown.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/HeaderDropDownMouseOver.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/DisclosureTriangleOpenIcon.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/DisclosureTriangleClosedIcon.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ScaleSmallerIcon.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ScaleBiggerIcon.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/SmallRemoveIcon_light.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/SmallRemoveIcon_light_pressed.png)
