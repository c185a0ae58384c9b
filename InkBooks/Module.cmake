# The module's initialiser, which the program calls at start-up.
list(APPEND INKBOOKS_SOURCES InkBooksModule.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/InkBooksModule_tests.cpp)
