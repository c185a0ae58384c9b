# The chart-layout importer with its summary pane.
list(APPEND TRANSPORT_SOURCES LayoutImporter.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/LayoutImporter_tests.cpp)
list(APPEND TRANSPORT_LIBS Layouts HueMeasureShared HueMeasureUiShared)
