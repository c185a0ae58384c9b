# One ink book page by page: the pages view with its model and slot
# delegate, the swatch routine and the delegate of ink icons.
list(APPEND INKBOOKS_SOURCES InkBookPagesView.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/InkBookPagesView_tests.cpp)
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources InkBooks inkbooks_page_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/InkBadgeLabColor.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/InkBadgeRgbColor.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/InkBadgePlusOverprints.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ReadOnlyIcon-outer-glow.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/InkBookPageUpIcon.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/InkBookPageDownIcon.png)
