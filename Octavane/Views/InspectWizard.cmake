# The section processing wizard and the base of its step pages.
list(APPEND OCTAVANEVIEWS_SOURCES
  OvWizardPage.cpp
  OctavaneInspectWizard.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OctavaneInspectWizard_tests.cpp)
