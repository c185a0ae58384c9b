# The measure wizard, its model and its pages.
list(APPEND LAYOUTS_SOURCES
  MeasureWizardModel.cpp MWChooseLayoutPage.cpp MWMeasurementResultsPage.cpp MWSaveDataPage.cpp MeasureWizard.cpp)
list(APPEND LAYOUTS_TEST_SOURCES tests/MeasureWizard_tests.cpp)
list(APPEND LAYOUTS_LIBS PrintWorld)
