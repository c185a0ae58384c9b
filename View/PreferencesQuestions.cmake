# Questions the preferences ask through the GUI: whether a wizard measures
# with the inline instrument.
list(APPEND VIEW_SOURCES UseInlineWidget.cpp)
list(APPEND VIEW_TEST_SOURCES tests/UseInlineWidget_tests.cpp)
