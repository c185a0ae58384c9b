# The print-ink-book dialog with its PRESS tab and chart output, and the
# print commands for what is selected in the explorers.
list(APPEND INKBOOKS_SOURCES PIDPressTab.cpp PrintInkBookDialog.h PrintInkBookDialog.cpp
  PrintSelection.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/PrintInkBookDialog_tests.cpp)
list(APPEND INKBOOKS_LIBS HueChartShared UiExtrasShared)
