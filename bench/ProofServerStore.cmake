# The simulated proof server's store: escaping of large values against the
# character-at-a-time escaping, and what a save holds the server's lock for
# (a copy of the store) against the whole dump it held it for.
add_executable(ProofServerStore_bench
  ${CMAKE_CURRENT_LIST_DIR}/ProofServerStore_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchRatioReporter.cpp)
target_include_directories(ProofServerStore_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_link_libraries(ProofServerStore_bench PRIVATE ProofServer ComPanelWire benchmark::benchmark)
