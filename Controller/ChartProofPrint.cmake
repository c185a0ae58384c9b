# The print function that proofs the wizards' charts.
list(APPEND CONTROLLER_SOURCES ChartProofPrint.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/ChartProofPrint_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS WizardParts)
