# GUI services every view and controller relies on: translated texts and
# value formatting, posting to the GUI thread, the Qt progress object and the
# progress dialog with its worker-thread runner.
list(APPEND VIEW_SOURCES
  TranslatedTexts.cpp PostToGuiThread.cpp ProgressQObject.cpp ProgressDialog.cpp
)
list(APPEND VIEW_TEST_SOURCES
  tests/TranslatedTexts_tests.cpp tests/PostToGuiThread_tests.cpp tests/ProgressDialog_tests.cpp
)
