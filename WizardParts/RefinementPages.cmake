# Refining wizards' shared model, refinement items and selection pages.
list(APPEND WIZARDPARTS_SOURCES
  InksRefinement.cpp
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
  SelectProoferPage.cpp)
list(APPEND WIZARDPARTS_TEST_SOURCES
  tests/InksRefinementWizardModel_tests.cpp
  tests/SelectStrategyPage_tests.cpp
  tests/InkListAndConfirmation_tests.cpp
  tests/SelectInksPage_tests.cpp
  tests/SelectOutOfGamutColorsPage_tests.cpp
  tests/SelectNumPatchesPerInkPage_tests.cpp
  tests/SelectProoferPage_tests.cpp)

# The target is made after this fragment is read.
cmake_language(DEFER CALL target_link_libraries WizardParts PUBLIC Models Preferences HueCoreShared CommonBitsShared)
