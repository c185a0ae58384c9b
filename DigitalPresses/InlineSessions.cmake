# Inline measurement sessions: the session, the registry with its reply
# handling, restore and clean-up, and the simulated press; the module's
# start-up.
list(APPEND DIGITALPRESSES_SOURCES
  InlineMeasurementSession.cpp
  InlineMeasurementControl.cpp
  ModuleInitialisers.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/InlineMeasurementSessions_tests.cpp)
list(APPEND DIGITALPRESSES_LIBS IncompleteWork HueDfeLinkShared HueCoreShared HueKernelShared HueMeasureUiShared PrintWorld
  Keywords)
