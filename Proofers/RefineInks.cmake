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
# The wizard, its pages and its runs.
list(APPEND PROOFERS_SOURCES
  RIWizard.cpp
  RIPage.cpp
  RIPageSupport.cpp
  RISelectProoferPage.cpp
  RISelectStrategyAndInkSetPage.cpp
  RISelectSpotColorsPage.cpp
  RISelectOutOfGamutColorsPage.cpp
  RIChoosePatchesPerInkPage.cpp
  RefineInksTasks.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/RIWizard_tests.cpp)
# The test charts of a refinement: layout, measurement layout and files.
list(APPEND PROOFERS_SOURCES
  ChartInstance.cpp)
list(APPEND PROOFERS_TEST_SOURCES
  tests/ChartInstance_tests.cpp)
list(APPEND PROOFERS_LIBS VynChartInterfaceShared PrintWorld)
# The page that makes and prints each iteration's test chart.
list(APPEND PROOFERS_SOURCES
  RIPrintTargetPage.cpp)
