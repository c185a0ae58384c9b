# Basic mechanisms of the main window shell: action lock, colour-object store,
# proxy action, view metrics and small view helpers.
list(APPEND VIEW_SOURCES
  ActionLock.cpp ColorObjectStore.cpp ProxyAction.cpp
)
list(APPEND VIEW_TEST_SOURCES
  tests/ActionLock_tests.cpp tests/ColorObjectStore_tests.cpp tests/ProxyAction_tests.cpp
)
