# The panes of the preferences dialog and the application's dialog. They
# drive the service controls (colour settings, workflow server, proof
# server, instrument), so they live with the controls.
list(APPEND CONTROLLER_SOURCES ColorSettingsPreferencesPane.cpp ServersPreferencesPane.cpp SpectroPreferencesPane.cpp
  GeneralPreferencesPane.cpp CplPreferencesDialog.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/ColorSettingsPreferencesPane_tests.cpp tests/ServersPreferencesPane_tests.cpp
  tests/SpectroPreferencesPane_tests.cpp tests/GeneralPreferencesPane_tests.cpp tests/CplPreferencesDialog_tests.cpp)
# The pane tests type into the edits as a user does.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND CONTROLLER_TEST_LIBS Qt6::Test)
