# A new ink limitation set for a press configuration: the configuration
# chooser, the wizard and the flow that assigns the set.
list(APPEND INKLIMITATIONS_SOURCES NewInkLimitationSet.cpp)
list(APPEND INKLIMITATIONS_TEST_SOURCES tests/NewInkLimitationSet_tests.cpp)
