# The panes of the preferences dialog and the application's dialog. They
# drive the service controls (colour settings, workflow server, proof
# server, instrument), so they live with the controls.
list(APPEND CONTROLLER_SOURCES ColorSettingsPreferencesPane.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/ColorSettingsPreferencesPane_tests.cpp)
