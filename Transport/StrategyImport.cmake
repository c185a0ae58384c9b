# The colour-strategy importer with what the package refers to, its removal
# again, and its pane.
list(APPEND TRANSPORT_SOURCES StrategyImporter.cpp StrategyImportPane.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/StrategyImporter_tests.cpp)
list(APPEND TRANSPORT_LIBS Strategies)
