# The colour-settings and proof-server controls, the start-up steps they
# share with the framework's sequence, proof jobs and chart printing.
list(APPEND CONTROLLER_SOURCES
  VynConnectControl.cpp
)
list(APPEND CONTROLLER_TEST_SOURCES
  tests/VynConnectControl_tests.cpp
)
list(APPEND CONTROLLER_EXTRA_LIBS
  Models VynConnectShared HueCoreShared
)
list(APPEND CONTROLLER_TEST_LIBS ProofServer)
