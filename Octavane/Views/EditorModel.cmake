# The editor model of an extended-gamut profile and what it needs of the
# database and the task records.
list(APPEND OCTAVANEVIEWS_SOURCES
  OctavaneProfileEditorModel.cpp
  OctavaneRenameDialog.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/OctavaneProfileEditorModel_tests.cpp
  tests/OctavaneRenameDialog_tests.cpp)
