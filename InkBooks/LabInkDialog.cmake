# The Lab ink dialog and its a/b-plane picker.
list(APPEND INKBOOKS_SOURCES CreateLabInkDialog.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/CreateLabInkDialog_tests.cpp)
list(APPEND INKBOOKS_LIBS HueKernelShared HueToolsShared)
