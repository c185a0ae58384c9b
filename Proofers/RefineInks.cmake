# The refine-inks wizard: its run data, pages, task recording and the
# proofer checks it needs.
list(APPEND PROOFERS_SOURCES
  RIData.cpp
  ModuleInitialisers.cpp
  ProoferReadiness.cpp
  SelectProoferForStrategyDialog.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/RIData_tests.cpp
  tests/ModuleInitialisers_tests.cpp
  tests/ProoferReadiness_tests.cpp
  tests/SelectProoferForStrategyDialog_tests.cpp)
