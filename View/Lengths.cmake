# Lengths shown in the display unit of the general preferences.
list(APPEND VIEW_SOURCES LengthUnit.cpp)
list(APPEND VIEW_TEST_SOURCES tests/LengthUnit_tests.cpp)
list(APPEND VIEW_LIBS Preferences)
