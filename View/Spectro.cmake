# The spectrophotometer where the user measures: the readiness check with its
# detection dialog, and the instrument's actions with their drop-down button.
list(APPEND VIEW_SOURCES DetectSpectroDialog.cpp SpectroActions.cpp)
list(APPEND VIEW_TEST_SOURCES tests/DetectSpectroDialog_tests.cpp tests/SpectroActions_tests.cpp)
# The instrument is the measurement library's meter; the busy sign is the
# imported widget library's.
list(APPEND VIEW_LIBS AppServices Widgets Preferences HueMeasureUiShared UiExtrasShared)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_spectro_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ActionWithDropDownIcon.png)
