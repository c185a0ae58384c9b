# The links dialog: which colour objects reference the given ones, found on
# a worker thread; and the name sort predicates of the explorers' views.
list(APPEND VIEW_SOURCES ColorObjectsLinksDialog.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ColorObjectsLinksDialog_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Models)
