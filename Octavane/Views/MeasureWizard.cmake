# The measure wizard of chart layouts in its variant for one section.
list(APPEND OCTAVANEVIEWS_SOURCES
  OctavaneMeasureWizard.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OctavaneMeasureWizard_tests.cpp)
list(APPEND OCTAVANEVIEWS_LIBS Layouts)
