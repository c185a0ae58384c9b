# The rows and columns of the ink-channel, section and data-set lists.
list(APPEND OCTAVANEVIEWS_SOURCES
  OctavaneListColumns.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OctavaneListColumns_tests.cpp)
