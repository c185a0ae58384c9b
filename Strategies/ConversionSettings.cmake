# The conversion-settings tab of the convert-spot-colours section and its
# stabilise rules dialog.
list(APPEND STRATEGIES_SOURCES ConversionSettingsWidget.cpp ConversionSettingsWidget.h
  StabilizeRulesDialog.cpp StabilizeRulesDialog.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ConversionSettingsWidget_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared Preferences)
