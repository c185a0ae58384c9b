# The profile viewer: information form and dialog, viewer widget and tool
# bar, the viewer context with its edits, and the gamut shrinking dialog.
list(APPEND PROFILES_SOURCES
  Private/Source/ProfileInfoWidget.cpp
  Private/Source/ProfileViewerWidget.cpp
  Private/Source/ProfileViewerController.cpp
  Private/Source/ProfileShrinkingDialog.cpp)
list(APPEND PROFILES_TEST_SOURCES tests/ProfileViewer_tests.cpp)
list(APPEND PROFILES_LIBS HueToolsShared HueKernelShared)
