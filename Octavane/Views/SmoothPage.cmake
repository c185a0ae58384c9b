# Step 2 of the section processing wizard: smoothing and patch repair.
list(APPEND OCTAVANEVIEWS_SOURCES
  OvSmoothPage.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OvSmoothPage_tests.cpp)
