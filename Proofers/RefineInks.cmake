# The refine-inks wizard: its run data, pages, task recording and the
# proofer checks it needs.
list(APPEND PROOFERS_SOURCES
  RIData.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/RIData_tests.cpp)
