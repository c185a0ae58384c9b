# Colour-object lists: the search model, the item list that follows a
# collection, and the table model, view and combo box.
list(APPEND VIEW_SOURCES
  ColorObjectSearchModel.cpp ColorObjectItemListModel.cpp ColorObjectListView.cpp ColorObjectComboBox.cpp
)
list(APPEND VIEW_TEST_SOURCES
  tests/ColorObjectSearchModel_tests.cpp tests/ColorObjectItemListModel_tests.cpp tests/ColorObjectListView_tests.cpp
)
list(APPEND VIEW_LIBS Models Widgets AppServices)
