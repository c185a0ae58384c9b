# The simulate-dot-gain section: the ink curves list and the details of the
# selected rows' curve.
list(APPEND STRATEGIES_SOURCES
  InkCurvesList.cpp
  SESimulateDotGainSection.cpp
  InkCurvesList.h
  SESimulateDotGainSection.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/SESimulateDotGainSection_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources Strategies strategies_dot_gain_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/SmallCurveIcon.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/BigCurveIcon.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/SmallManyInksIcon.png)
