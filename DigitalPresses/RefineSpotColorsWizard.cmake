# The refine-spot-colours wizard: its run data, frame and pages.
list(APPEND DIGITALPRESSES_SOURCES
  RSCRefineSpotColorsModel.cpp DigitalPressRefineSpotColorsWizard.cpp RSCQuitLater.cpp RSCSelectionPages.cpp RSCOpenWizard.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/RSCRefineSpotColorsModel_tests.cpp tests/DigitalPressRefineSpotColorsWizard_tests.cpp tests/RSCQuitLater_tests.cpp tests/RSCOpenWizard_tests.cpp
  tests/RSCRefineForStrategy_tests.cpp)
list(APPEND DIGITALPRESSES_LIBS Strategies)
