# Converting classic strategies into digital printing strategies: what the
# conversion changes.
list(APPEND STRATEGIES_SOURCES Private/Source/ConversionCompatibilityWidget.cpp ConversionCompatibilityWidget.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ConversionCompatibility_tests.cpp)
