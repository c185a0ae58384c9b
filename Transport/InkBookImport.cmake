# The ink-book importer with its merge warning and summary panes.
list(APPEND TRANSPORT_SOURCES InkBookImporter.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/InkBookImporter_tests.cpp)
list(APPEND TRANSPORT_LIBS InkBooks)
