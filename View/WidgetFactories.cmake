# Widget factories with translated captions, the keywords field, the patch
# details with their two-colour swatch, and the keywords manager dialogs.
list(APPEND VIEW_SOURCES
  WidgetFactories.cpp KeywordsListEdit.cpp PatchDetailsWidget.cpp
  KeywordsList.cpp KeywordsManagerDialog.cpp
)
list(APPEND VIEW_TEST_SOURCES
  tests/WidgetFactories_tests.cpp tests/KeywordsListEdit_tests.cpp tests/PatchDetailsWidget_tests.cpp
  tests/KeywordsManagerDialog_tests.cpp
)
list(APPEND VIEW_LIBS AppServices Widgets Models Keywords)
