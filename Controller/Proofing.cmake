# The colour-settings and proof-server controls, the start-up steps they
# share with the framework's sequence, proof jobs and chart printing.
list(APPEND CONTROLLER_SOURCES
  WorkflowServerAccess.cpp StartupSteps.cpp ColorSettingsControl.cpp VynConnectControl.cpp VynJob.cpp VynWorkflow.cpp
  FrameworkInitialization.cpp
)
list(APPEND CONTROLLER_TEST_SOURCES
  tests/ColorSettingsControl_tests.cpp tests/VynConnectControl_tests.cpp tests/VynJob_tests.cpp
  tests/VynWorkflow_tests.cpp tests/FrameworkInitialization_tests.cpp
)
list(APPEND CONTROLLER_EXTRA_LIBS
  Models IncompleteWork VynConnectShared VynInlineMeasurementShared HueKernelShared HueCoreShared HueDeviceRegistryShared HueDeviceRegistryUi_RecalShared
  HueMeasureShared ToneCurveShared HueChartShared HueDfeLinkShared Keywords
)
list(APPEND CONTROLLER_TEST_LIBS ProofServer VynChartInterfaceShared)
# The layout chart provider and the curves module's control, made at start-up.
list(APPEND CONTROLLER_SOURCES LayoutChart.cpp TonalisControl.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/LayoutChart_tests.cpp tests/TonalisControl_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS TandemaCalcShared)
