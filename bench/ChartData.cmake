# Colour differences and IT8 reading, each against Little CMS on the same data.

if(TARGET vynchartinterface)
  add_executable(bench_color_difference ColorDifference_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_color_difference PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_color_difference PRIVATE vynchartinterface lcms2::lcms2 benchmark::benchmark)

  add_executable(bench_it8_read IT8Read_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_it8_read PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_it8_read PRIVATE RirAreviLib lcms2::lcms2 benchmark::benchmark)
endif()
