# The profiles explorer with its list columns and verbs, the profile viewer
# with its widgets and edits, and the module's start-up registering the
# explorer.
list(APPEND PROFILES_SOURCES
  Private/Source/ProfileListColumns.cpp
  Private/Source/ProfilesExplorerController.cpp
  Private/Source/ProfileVerbs.cpp
  Private/Source/ProfileInfoWidget.cpp
  Private/Source/ProfileViewerWidget.cpp
  Private/Source/ProfileViewerController.cpp
  Private/Source/ProfileShrinkingDialog.cpp
  Private/Source/ProfileMeasurementEditSession.cpp
  Private/Source/CheckMeasurementsWidget.cpp
  Private/Source/ProfileMeasurementView.cpp
  Private/Source/ProfileLayoutAssignDialog.cpp
  ModuleInitialisers.cpp)
list(APPEND PROFILES_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/ProfilesExplorer_tests.cpp
  tests/ProfileViewer_tests.cpp
  tests/ProfileMeasurements_tests.cpp)
list(APPEND PROFILES_LIBS Proofers IncompleteWork HueCoreShared HueToolsShared HueKernelShared HueMeasureUiShared HueMeasureShared)
