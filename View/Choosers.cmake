# The ink-set filter of the explorers' search bars and the dialog that picks
# an object to associate with another.
list(APPEND VIEW_SOURCES InkSetFilterActionGroup.cpp SelectAssociateColorObjectDialog.cpp)
list(APPEND VIEW_TEST_SOURCES tests/InkSetFilterActionGroup_tests.cpp tests/SelectAssociateColorObjectDialog_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets Models)
