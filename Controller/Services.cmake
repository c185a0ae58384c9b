# Service controls of the application core: the workflow server.
list(APPEND CONTROLLER_SOURCES TaskaraControl.cpp TaskaraProxies.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/TaskaraControl_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS ZQMWare)
list(APPEND CONTROLLER_TEST_LIBS WorkflowServer ZQMDLocator)
