# Windows of the program as a whole rather than of one main window: the log
# window with its error-logger fork, the splash screen and the about box.
list(APPEND VIEW_SOURCES LogWindow.cpp SplashScreen.cpp)
list(APPEND VIEW_TEST_SOURCES tests/LogWindow_tests.cpp tests/SplashScreen_tests.cpp)
list(APPEND VIEW_LIBS AppServices Widgets)
# The splash image and the legal notice of the about box.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources View view_splash_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/splash.png ${CMAKE_CURRENT_SOURCE_DIR}/Resources/about-legal.png)
