# createChart of the host library for real instrument layouts, against libtiff
# writing as many pages of the same sizes with as many patches (the strip
# layout's PDF chart against one A4 page).
find_package(TIFF REQUIRED)
if(TARGET vynchartinterface)
  add_executable(ChartLayouts_bench
    ${CMAKE_CURRENT_LIST_DIR}/ChartLayouts_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BenchRatioReporter.cpp)
  target_include_directories(ChartLayouts_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(ChartLayouts_bench PRIVATE vynchartinterface TIFF::TIFF benchmark::benchmark)
  add_dependencies(ChartLayouts_bench RasterPages VectorPages)
endif()
