# Converting classic strategies into digital printing strategies: what the
# conversion changes.
list(APPEND STRATEGIES_SOURCES ConversionCompatibilityWidget.cpp ConversionCompatibilityWidget.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ConversionCompatibility_tests.cpp)
list(APPEND STRATEGIES_SOURCES ConvertItemModel.cpp ConvertItemModel.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ConvertItemModel_tests.cpp)
