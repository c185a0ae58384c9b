# Qt parts of the application core.
list(APPEND CONTROLLER_SOURCES
  TranslatedTexts.cpp PostToGuiThread.cpp ProgressQObject.cpp ProgressDialog.cpp LogWindow.cpp
  SingleInstance.cpp Application.cpp ModuleInitialiser.cpp
)
list(APPEND CONTROLLER_TEST_SOURCES
  tests/TranslatedTexts_tests.cpp tests/PostToGuiThread_tests.cpp tests/ProgressDialog_tests.cpp
  tests/LogWindow_tests.cpp tests/SingleInstance_tests.cpp tests/Application_tests.cpp
)
