# The compare-inks tool: the control of its sessions, the compare window,
# its pair models and list view.
list(APPEND INKBOOKS_SOURCES InksCompareModels.cpp InksCompareListView.cpp
  InksCompareControl.cpp InksCompareWidget.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/InksCompareModels_tests.cpp tests/InksCompareControl_tests.cpp)
list(APPEND INKBOOKS_LIBS Widgets HueMeasureUiShared)
# The triangles of selected cells and the delta-E bubble, added once the
# library target exists.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL
  qt_add_resources InkBooks inkbooks_pictures PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Resources/DisclosureTriangleOpenIcon_dark.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/DisclosureTriangleClosedIcon_dark.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/GreyBubble.png
        ${CMAKE_CURRENT_SOURCE_DIR}/Resources/CompareInksToolIcon.png)
