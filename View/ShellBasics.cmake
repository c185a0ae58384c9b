# Basic mechanisms of the main window shell: action lock, colour-object store,
# proxy action, view metrics and small view helpers.
list(APPEND VIEW_SOURCES
  ActionLock.cpp ColorObjectStore.cpp ProxyAction.cpp
  ViewMetrics.cpp ViewHelpers.cpp
)
list(APPEND VIEW_TEST_SOURCES
  tests/ActionLock_tests.cpp tests/ColorObjectStore_tests.cpp tests/ProxyAction_tests.cpp
  tests/ViewMetrics_tests.cpp tests/WidgetHolder_tests.cpp tests/ViewHelpers_tests.cpp
)
# The dropped-file helper asks the path helpers of the application services;
# style values come from the widget toolkit.
list(APPEND VIEW_LIBS AppServices Widgets)
