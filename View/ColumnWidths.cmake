# The column widths of the explorers' list views kept in the settings.
list(APPEND VIEW_SOURCES ColumnWidthRememberer.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ColumnWidthRememberer_tests.cpp)
list(APPEND VIEW_LIBS Widgets)
