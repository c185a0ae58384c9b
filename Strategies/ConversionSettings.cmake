# The conversion-settings tab of the convert-spot-colours section and its
# stabilise rules dialog.
list(APPEND STRATEGIES_SOURCES Private/Source/ConversionSettingsWidget.cpp ConversionSettingsWidget.h
  Private/Source/StabilizeRulesDialog.cpp StabilizeRulesDialog.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ConversionSettingsWidget_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared Preferences)
