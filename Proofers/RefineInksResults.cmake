# The outcome of each refinement iteration: refined-ink list and details,
# the iteration result page with its report, and the wizard's result page.
list(APPEND PROOFERS_SOURCES
  RefineInksResults.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/RefineInksResults_tests.cpp)
