# Measuring chart pages: the chart model, its page view and the controller.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(Boost REQUIRED)
target_sources(HueMeasureUiShared PRIVATE MeasureModel.cpp MeasureView.cpp)
target_link_libraries(HueMeasureUiShared PUBLIC Qt6::Widgets Boost::headers
                      PRIVATE HueKernelShared HueCoreShared HueMeasureShared FaultJournal lcms2::lcms2)
# The controller's boost::signals2 and Qt's keywords do not mix; its users
# build with QT_NO_KEYWORDS too.
target_compile_definitions(HueMeasureUiShared PRIVATE QT_NO_KEYWORDS)
if(TARGET HueMeasureUiShared_tests)
  target_sources(HueMeasureUiShared_tests PRIVATE tests/ChartMeasuring_tests.cpp tests/PatchView_tests.cpp)
  target_compile_definitions(HueMeasureUiShared_tests PRIVATE QT_NO_KEYWORDS)
  target_link_libraries(HueMeasureUiShared_tests PRIVATE lcms2::lcms2 PrintWorld FaultJournal Qt6::Widgets)
endif()
