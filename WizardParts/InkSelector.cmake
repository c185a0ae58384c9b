# The editable ink list with plus and minus, drops and paste, used by the
# colour-strategy editor.
list(APPEND WIZARDPARTS_SOURCES InksSelectorWidget.cpp)
list(APPEND WIZARDPARTS_TEST_SOURCES tests/InksSelectorWidget_tests.cpp)
