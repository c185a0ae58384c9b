# The picture of a profile's sections.
list(APPEND OCTAVANEVIEWS_SOURCES
  OctavaneSectionsIcon.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OctavaneSectionsIcon_tests.cpp)
