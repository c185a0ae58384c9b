# Step 1 of the section processing wizard: averaging, inspecting and
# repairing the section's data sets.
list(APPEND OCTAVANEVIEWS_SOURCES
  OvInspectSectionPage.cpp
  OvInspectSectionRepair.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OvInspectSectionPage_tests.cpp)
