# The dot-gain curve graph and points table.
list(APPEND VIEW_SOURCES CurveWidgets.cpp)
list(APPEND VIEW_TEST_SOURCES tests/CurveWidgets_tests.cpp)
