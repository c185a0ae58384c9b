# Remote calls over loopback against a raw TCP ping-pong of the same bytes.
add_executable(MiddlewareCall_bench
  ${CMAKE_CURRENT_LIST_DIR}/MiddlewareCall_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchRatioReporter.cpp)
target_include_directories(MiddlewareCall_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_link_libraries(MiddlewareCall_bench PRIVATE ZQMWare ZQTypes benchmark::benchmark)
