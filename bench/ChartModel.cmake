# The instrument front end's chart model reading a large chart, against Little
# CMS on the same file.
if(TARGET HueMeasureUiShared)
  add_executable(ChartModel_bench ChartModel_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(ChartModel_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(ChartModel_bench PRIVATE HueMeasureUiShared lcms2::lcms2 benchmark::benchmark)
endif()
