# The conversion-settings tab of the convert-spot-colours section.
list(APPEND STRATEGIES_SOURCES Private/Source/ConversionSettingsWidget.cpp ConversionSettingsWidget.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ConversionSettingsWidget_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared Preferences)
