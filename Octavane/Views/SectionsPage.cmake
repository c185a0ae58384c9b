# The sections page of an extended-gamut profile with its actions, the
# dialog that assigns imported data to sections, and the sections context
# of the main window that shows the page.
list(APPEND OCTAVANEVIEWS_SOURCES
  OctavaneChartInks.cpp
  SectionMeasuringLayout.cpp
  ShowProfileSectionsWidget.cpp
  SectionDataSetImporter.cpp
  SectionDataSetDetails.cpp
  ShowProfileSectionsActions.cpp
  OvAssignDataToSectionDialog.cpp
  ShowProfileSectionsController.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  tests/ShowProfileSectionsWidget_tests.cpp
  tests/ShowProfileSectionsController_tests.cpp
  tests/SectionMeasuringLayout_tests.cpp
  tests/OvAssignDataToSectionDialog_tests.cpp)
