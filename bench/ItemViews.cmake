# The toolkit's table model and sort/filter proxy against Qt's standard item
# model and proxy on the same 100,000 rows.
find_package(Qt6 REQUIRED COMPONENTS Widgets Gui)
add_executable(ItemViews_bench
  ${CMAKE_CURRENT_LIST_DIR}/ItemViews_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchRatioReporter.cpp)
target_include_directories(ItemViews_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_link_libraries(ItemViews_bench PRIVATE Widgets Qt6::Gui Qt6::Widgets benchmark::benchmark)
