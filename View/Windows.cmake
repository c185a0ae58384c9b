# The colour-object clipboard.
list(APPEND VIEW_SOURCES ColorObjectClipboard.cpp)
list(APPEND VIEW_TEST_SOURCES tests/ColorObjectClipboard_tests.cpp)
