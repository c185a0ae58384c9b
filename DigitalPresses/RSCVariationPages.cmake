# The refine-spot-colours wizard's visual method: the ink variation controls
# and the variation chart settings editor.
list(APPEND DIGITALPRESSES_SOURCES InkVariationControl.cpp VariationChartSettingsEditor.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/InkVariationControl_tests.cpp tests/VariationChartSettingsEditor_tests.cpp)
list(APPEND DIGITALPRESSES_SOURCES RSCVariationsChart.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCVariationsChart_tests.cpp)
list(APPEND DIGITALPRESSES_SOURCES RSCVariationsView.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCVariationsView_tests.cpp)
list(APPEND DIGITALPRESSES_SOURCES RSCSelectBestVariationPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCSelectBestVariationPage_tests.cpp)
# The visual method's variation chart pages and the page that prints them.
list(APPEND DIGITALPRESSES_SOURCES RSCChooseVariationsPage.cpp RSCPrintVariationsPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCChooseVariationsPage_tests.cpp tests/RSCPrintVariationsPage_tests.cpp)
