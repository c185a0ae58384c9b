# Parts of the explorers' tool areas and dialogs: the gamut action button
# that takes dropped strategies and inks, and the completer of colour-object
# names. (The context and done tool bars sit with the context bands.)
list(APPEND VIEW_SOURCES GamutActionButton.cpp ColorObjectCompleter.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ToolAreaParts_tests.cpp)
list(APPEND VIEW_LIBS Widgets Models)
