# Dialogs, the wizard base and the small controls of the toolkit.
find_package(Qt6 REQUIRED COMPONENTS Test)
find_package(Boost REQUIRED COMPONENTS thread chrono)
list(APPEND WIDGETS_SOURCES
  LineFrame.cpp MessageDialog.cpp WizardSteps.cpp WizardHistory.cpp
  LayoutHelpers.cpp PopupMenu.cpp DeltaEFormulaComboBox.cpp DensityFormulaComboBox.cpp FormulaLists.cpp CAndRTolerancesWidgets.cpp LockFile.cpp
  ItemPainting.cpp Labels.cpp PseudoSegmentedButton.cpp SegmentedButton.cpp ColorValueWidget.cpp
  WarningWidget.cpp DropDownLink.cpp ToolBarWidgetAction.cpp
  StatusBarSpectroWidget.cpp
  AutoDefaultStealer.cpp SettingsDialogParts.cpp RotationSelectorButton.cpp ProoferPreferencesWidget.cpp
  DevicePreferencesWidget.cpp PreferencesDialog.cpp
)
list(APPEND WIDGETS_TEST_SOURCES
  tests/Dialogs_tests.cpp tests/Wizard_tests.cpp tests/Tolerances_tests.cpp tests/LockFile_tests.cpp
  tests/Controls_tests.cpp tests/SmallWidgets_tests.cpp
  tests/StatusBarSpectroWidget_tests.cpp tests/SettingsDialogs_tests.cpp tests/PreferencesDialog_tests.cpp
)
list(APPEND WIDGETS_TEST_LIBS Qt6::Test)
set(WIDGETS_DIALOG_PICTURES
  LedBlue.png LedGray.png LedGrayDisabled.png LedGreen.png WarningIcon.png MiniDropDown.png
  PlusMinus_PlusIcon.png PlusMinus_MinusIcon.png GroupBackgroundIcon.png
  orientation_0.png orientation_90.png orientation_180.png orientation_270.png)
foreach(piece NW N NE W SW S SE E)
  list(APPEND WIDGETS_DIALOG_PICTURES HeavySelectionRectangle_${piece}.png HeavySelectionRectangle_${piece}_Grey.png)
endforeach()
list(TRANSFORM WIDGETS_DIALOG_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources Widgets widgets_dialog_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${WIDGETS_DIALOG_PICTURES})
# The tolerance record lives with the preferences that store it; failures
# go to the error log; links escape their texts with the program's text
# helpers; the segmented button and the busy sign are the imported widget
# library's; the instrument status follows the measurement library's meter.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  target_link_libraries Widgets PUBLIC Preferences FaultJournal AppServices UiExtrasShared HueMeasureUiShared HueKernelShared
  Boost::thread Boost::chrono)
# The print and proof settings edit the press and proofer models.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL target_link_libraries Widgets PRIVATE Models)
# The second process of the lock-file tests, beside the test program.
if(ZQ_BUILD_TESTS)
  add_executable(Widgets_lockholder tests/LockHolder.cpp)
  target_include_directories(Widgets_lockholder PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(Widgets_lockholder PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(Widgets_lockholder PRIVATE Widgets)
  cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
    add_dependencies Widgets_tests Widgets_lockholder)
endif()
