# The exporter framework and the export dialog's error report and buttons.
list(APPEND TRANSPORT_SOURCES AbstractExporter.cpp ExportDialog.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/AbstractExporter_tests.cpp tests/ExportDialog_tests.cpp)
