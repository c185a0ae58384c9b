# The controller tree of a main window: controllers, the action table and
# the action brokers.
list(APPEND CONTROLLER_SOURCES
  ActionIds.cpp Actions.cpp ActionBroker.cpp Controller.cpp
)
list(APPEND CONTROLLER_TEST_SOURCES
  tests/Actions_tests.cpp tests/ControllerTree_tests.cpp
)
list(APPEND CONTROLLER_EXTRA_LIBS View Widgets)
