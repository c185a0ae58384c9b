# The dialog that saves a profile's press curves as a press-curve set.
list(APPEND OCTAVANEVIEWS_SOURCES
  OvSaveCurvesDialog.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OvSaveCurvesDialog_tests.cpp)
