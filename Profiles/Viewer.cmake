# The profile viewer: information form and dialog, viewer widget and tool
# bar, the viewer context with its edits, and the gamut shrinking dialog.
list(APPEND PROFILES_SOURCES
  ProfileInfoWidget.cpp
  ProfileViewerWidget.cpp
  ProfileViewerController.cpp
  ProfileShrinkingDialog.cpp)
list(APPEND PROFILES_TEST_SOURCES tests/ProfileViewer_tests.cpp)
list(APPEND PROFILES_LIBS HueToolsShared HueKernelShared)
