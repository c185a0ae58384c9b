# Parts of the explorers' tool areas: the gamut action button that takes
# dropped strategies and inks. (The context and done tool bars sit with the
# context bands.)
list(APPEND VIEW_SOURCES GamutActionButton.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ToolAreaParts_tests.cpp)
list(APPEND VIEW_LIBS Widgets Models)
