# The exporters of the exportable colour-object kinds, and the export hooks
# of the explorers that they fill.
list(APPEND TRANSPORT_SOURCES ColorObjectExporters.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ColorObjectExporters_tests.cpp)
list(APPEND TRANSPORT_LIBS HueMeasureShared InkBooks Layouts Strategies)
