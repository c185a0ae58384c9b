# createChart end to end and the raster page painter.
find_package(TIFF REQUIRED)
add_executable(ChartFrontEnd_bench
  ${CMAKE_CURRENT_LIST_DIR}/ChartFrontEnd_bench.cpp
  ${CMAKE_SOURCE_DIR}/RirAreviLib/frontend/CreateChart.cpp)
target_include_directories(ChartFrontEnd_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_link_libraries(ChartFrontEnd_bench PRIVATE RirAreviLib RasterPages_headers ${CMAKE_DL_LIBS} TIFF::TIFF
                      benchmark::benchmark)
add_dependencies(ChartFrontEnd_bench RasterPages)
