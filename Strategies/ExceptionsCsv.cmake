# The exceptions tab's export of its exceptions to a CSV file.
list(APPEND STRATEGIES_SOURCES ExceptionsCsvExport.cpp)
list(APPEND STRATEGIES_TEST_SOURCES tests/ExceptionsCsvExport_tests.cpp)
