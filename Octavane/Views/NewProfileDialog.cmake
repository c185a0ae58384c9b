# The new extended-gamut profile dialog with its ink list and curve chooser,
# and the profiles explorer's new-profile verb built on it.
list(APPEND OCTAVANEVIEWS_SOURCES
  NewOctavaneProfileDialog.cpp
  OvSelectCurvesWidget.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/NewOctavaneProfileDialog_tests.cpp
  tests/OvSelectCurvesWidget_tests.cpp)
