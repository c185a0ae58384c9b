# Step 3 of the section processing wizard: synchronizing a section.
list(APPEND OCTAVANEVIEWS_SOURCES
  OvSynchronizePage.cpp
  OvSectionSynchronization.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OvSynchronizePage_tests.cpp)
