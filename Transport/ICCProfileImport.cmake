# ICC profiles as plain files: the importer with its channel-ink pane.
list(APPEND TRANSPORT_SOURCES ICCProfileImporter.cpp ICCProfileImportPane.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ICCProfileImporter_tests.cpp tests/ProfileAssignInksWidget_tests.cpp)
