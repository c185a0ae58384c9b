# The measure wizard, its model and its pages.
list(APPEND LAYOUTS_SOURCES MeasureWizard.cpp)
list(APPEND LAYOUTS_TEST_SOURCES tests/MeasureWizard_tests.cpp)
list(APPEND LAYOUTS_LIBS PrintWorld)
