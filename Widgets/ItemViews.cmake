# Item lists, column descriptions and the Qt models, proxies and views over them.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND WIDGETS_SOURCES
  ItemLists.cpp ItemGrouper.cpp ColumnDelegate.cpp ItemQtModelBase.cpp ListQtModel.cpp SortFilterProxyQtModel.cpp
)
list(APPEND WIDGETS_TEST_SOURCES
  tests/ItemLists_tests.cpp tests/ColumnDelegate_tests.cpp tests/ListQtModel_tests.cpp tests/SortFilterProxyQtModel_tests.cpp
)
list(APPEND WIDGETS_TEST_LIBS Qt6::Test)
