# Colour-object lists: the search model, the item list that follows a
# collection, the table model, view and combo box, and the selector view and
# dialog with the selection functions.
list(APPEND VIEW_SOURCES
  ColorObjectSearchModel.cpp ColorObjectItemListModel.cpp ColorObjectListView.cpp ColorObjectComboBox.cpp
  SelectorSectionListView.cpp ColorObjectsSelectorView.cpp ColorObjectsSelectorDialog.cpp
)
list(APPEND VIEW_TEST_SOURCES
  tests/ColorObjectSearchModel_tests.cpp tests/ColorObjectItemListModel_tests.cpp
  tests/ColorObjectListView_tests.cpp tests/ColorObjectsSelector_tests.cpp
)
list(APPEND VIEW_LIBS Models Widgets AppServices)
