# The import dialog's row of controls and its add/remove button.
list(APPEND TRANSPORT_SOURCES ImportButtonWidget.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ImportButtonWidget_tests.cpp)
list(APPEND TRANSPORT_LIBS UiExtrasShared)
# The import dialog over the batch, the list and the button row.
list(APPEND TRANSPORT_SOURCES ImportDialog.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ImportDialog_tests.cpp)
# The main window's import commands, installed at start-up.
list(APPEND TRANSPORT_SOURCES ImportExportCommands.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ImportExportCommands_tests.cpp)
