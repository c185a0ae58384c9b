# The views of the one selected colour object: the single-object view
# family of the selected-object area and the description editor.
list(APPEND VIEW_SOURCES ColorObjectDescriptionEditor.cpp SelectedColorObjectViews.cpp)
list(APPEND VIEW_TEST_SOURCES tests/SelectedColorObjectViews_tests.cpp)
list(APPEND VIEW_LIBS Widgets Models)
