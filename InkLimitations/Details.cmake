# The view of the selected ink limitation set, its details form and the
# ink-set column of ink limitation lists.
list(APPEND INKLIMITATIONS_SOURCES InkLimitationDetails.cpp)
list(APPEND INKLIMITATIONS_TEST_SOURCES tests/InkLimitationDetails_tests.cpp)
list(APPEND INKLIMITATIONS_LIBS HueInkCapShared)
