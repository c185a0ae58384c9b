# The dialog that converts classic strategies into digital printing
# strategies, with the row of controls under its list.
list(APPEND STRATEGIES_SOURCES ProofToDigitalConversionDialog.cpp ProofToDigitalConversionDialog.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/ProofToDigitalConversionDialog_tests.cpp)
list(APPEND STRATEGIES_LIBS UiExtrasShared)
