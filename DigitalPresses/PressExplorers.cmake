# The explorer of one press, the press cards of the icon view, the
# selected-configuration view, the title and tool bars of the press
# explorers and the verbs both explorers share.
list(APPEND DIGITALPRESSES_SOURCES
  DigitalPressExplorerController.cpp ConfigurationActions.cpp
  DigitalPressIconWidgets.cpp
  DigitalPressViews.cpp
  PressVerbs.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/DigitalPressExplorerController_tests.cpp
  tests/DigitalPressIconWidgets_tests.cpp
  tests/DigitalPressViews_tests.cpp
  tests/DigitalPressesExplorerViews_tests.cpp)
set(DIGITALPRESSES_CARD_PICTURES DigitalPressDurst-large.png DigitalPressEpson-large.png
  20-000-ARAD-small-schema-front-large.png ARAVA-30000-front-view-large.png Gilboa-small-schema-002-large.png
  Small-schema-Barkan-08-large.png ws4500_R2R_Tamo-large.png WS4600-large.png DigitalPressHP-large.png
  status-ok-large.png status-new-large.png status-nok-large.png SetProfileToolIcon.png SetInkLimitationToolIcon.png)
list(TRANSFORM DIGITALPRESSES_CARD_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Resources/)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources DigitalPresses digitalpresses_card_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${DIGITALPRESSES_CARD_PICTURES})
