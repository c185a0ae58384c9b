# The print-ink-book dialog with its PRESS tab and chart output, and the
# print commands for what is selected in the explorers.
list(APPEND INKBOOKS_SOURCES Private/Source/PIDPressTab.cpp PrintInkBookDialog.h Private/Source/PrintInkBookDialog.cpp
  Private/Source/PrintSelection.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/PrintInkBookDialog_tests.cpp)
list(APPEND INKBOOKS_LIBS HueChartShared UiExtrasShared)
