# The instrument front end's chart model reading a large chart, against Little
# CMS on the same file.
if(TARGET HueMeasureUiShared)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BENCH_CHART_LCMS2 REQUIRED IMPORTED_TARGET lcms2)
  add_executable(ChartModel_bench ChartModel_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(ChartModel_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(ChartModel_bench PRIVATE HueMeasureUiShared PkgConfig::BENCH_CHART_LCMS2 benchmark::benchmark)
endif()
