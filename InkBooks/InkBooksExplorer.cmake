# The explorer of all ink books: its views and models that take dropped
# inks, its bars and commands. Its tests open main windows, so the folder's
# tests run under the program's application object.
list(APPEND INKBOOKS_SOURCES InkBooksViews.cpp InkBooksExplorerController.cpp InkBooksCommands.cpp InkBooksBars.cpp
  InkBookItemGrouper.cpp)
list(APPEND INKBOOKS_TEST_SOURCES ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/InkBooksExplorer_tests.cpp tests/InkBooksGamutCheck_tests.cpp)
# The explorer of one ink book, the child of the explorer of all books.
list(APPEND INKBOOKS_SOURCES InkBookExplorerController.cpp InkBookCommands.cpp)
# The ink-book explorers start the gamut check of the strategies explorer.
list(APPEND INKBOOKS_SOURCES InkBooksGamutCheck.cpp)
list(APPEND INKBOOKS_LIBS Strategies)
