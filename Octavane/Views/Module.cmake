# The extended-gamut module's start-up.
list(APPEND OCTAVANEVIEWS_SOURCES
  ModuleInitialisers.cpp
  OvnDatasetLayouts.cpp)
list(APPEND OCTAVANEVIEWS_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/ModuleInitialisers_tests.cpp
  tests/OvnDatasetLayouts_tests.cpp)
list(APPEND OCTAVANEVIEWS_LIBS Octavane Profiles IncompleteWork HueCoreShared HueKernelShared
  TandemaCalcShared ToneCurveShared KestrixShared FaultJournal)
