# The tone-and-gray selector of the synchronize step.
list(APPEND OCTAVANEVIEWS_SOURCES
  ToneAndGraySettingNames.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/ToneAndGraySettingNames_tests.cpp)
