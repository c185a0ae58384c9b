# The chooser of the extended-gamut ink sets.
list(APPEND OCTAVANEVIEWS_SOURCES
  OctavaneInkSetComboBox.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OctavaneInkSetComboBox_tests.cpp)
