# The importer framework: importers with their four operations on worker
# threads, the import batch with its factory over the archive kinds.
list(APPEND TRANSPORT_SOURCES SignallerQObject.cpp ImportPanes.cpp AbstractImporter.cpp DummyImporter.cpp
                              ImportBatch.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ImporterTestSupport.cpp tests/AbstractImporter_tests.cpp
                                   tests/ImportBatch_tests.cpp tests/ImportPanes_tests.cpp)
list(APPEND TRANSPORT_LIBS HueCoreShared Keywords)
