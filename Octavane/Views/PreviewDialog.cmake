# The larger preview and comparison of a section's data sets.
list(APPEND OCTAVANEVIEWS_SOURCES
  FullPreviewDialog.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/FullPreviewDialog_tests.cpp)
