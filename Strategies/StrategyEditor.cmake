# The strategy editor: its session model, the frame with the header strip
# and the section stack, and the sections.
list(APPEND STRATEGIES_SOURCES
  StrategyEditorModel.cpp
  StrategyEditorHeader.cpp
  StrategyEditorWidget.cpp
  SEInputOutputSection.cpp
  SEConvertCMYKSection.cpp
  SEConvertSpotColorsSection.cpp
  StrategyEditorSection.h
  StrategyEditorHeader.h
  SEInputOutputSection.h
  SEConvertCMYKSection.h
  SEConvertSpotColorsSection.h)
list(APPEND STRATEGIES_TEST_SOURCES tests/StrategyEditorWidget_tests.cpp tests/SEConvertCMYKSection_tests.cpp
  tests/SEInputOutputSection_tests.cpp)
list(APPEND STRATEGIES_LIBS HueCoreShared)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources Strategies strategies_editor_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionBase.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionBaseDark.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionBaseLeft.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionBaseDarkLeft.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionBaseRight.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionBaseDarkRight.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategyArrow.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategyPlus.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionMapInks.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionSimulateDotGain.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionCMYKInks.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategySectionConvertSpotColors.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategyChainIcon.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/StrategyUnchainIcon.png
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ArrowRight2.png)
