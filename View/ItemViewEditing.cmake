# Editing and selecting in colour-object views: the keywords cell editor,
# and the tests of the section list and of selecting objects' rows.
list(APPEND VIEW_SOURCES KeywordsItemDelegate.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ItemViewSelection_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets)
