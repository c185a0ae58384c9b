# The import list: rows with their state and progress, its four columns and
# the state cell's painter.
list(APPEND TRANSPORT_SOURCES ImportList.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ImportList_tests.cpp)
