# Name checks, renaming and deletion of ink books and inks.
list(APPEND INKBOOKS_SOURCES InkBookActions.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/InkBookActions_tests.cpp)
list(APPEND INKBOOKS_LIBS HueCoreShared)
