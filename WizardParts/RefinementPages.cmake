# Refining wizards' shared model, refinement items and selection pages.
list(APPEND WIZARDPARTS_SOURCES
  InksRefinement.cpp
  InkRefinementHolder.cpp
  InksRefinementWizardModel.cpp
  InkRefinementModel.cpp
  StrategyWidgets.cpp
  SelectStrategyPage.cpp
  InkListModel.cpp
  InksListWidget.cpp
  InkConfirmationDialog.cpp
  SelectInksPage.cpp
  SelectOutOfGamutColorsPage.cpp
  SelectNumPatchesPerInkPage.cpp
  ProoferColumns.cpp
  SelectProoferPage.cpp
  MeasurementModeQuestion.cpp)
list(APPEND WIZARDPARTS_TEST_SOURCES
  tests/InksRefinementWizardModel_tests.cpp
  tests/InksRefinement_tests.cpp
  tests/ProoferColumns_tests.cpp
  tests/SelectStrategyPage_tests.cpp
  tests/StrategyWidgets_tests.cpp
  tests/InkListAndConfirmation_tests.cpp
  tests/SelectInksPage_tests.cpp
  tests/SelectOutOfGamutColorsPage_tests.cpp
  tests/SelectNumPatchesPerInkPage_tests.cpp
  tests/SelectProoferPage_tests.cpp
  tests/MeasurementModeQuestion_tests.cpp)
# The refinement model reads strategies, inks and proofers through the models
# and converts colours through the colour library.
list(APPEND WIZARDPARTS_LIBS Models HueCoreShared CommonBitsShared)
