# The simulated proof server's file replies: how long a reader's file.get,
# through the client library, waits beside thirty slow readers, against the
# same reader alone.
add_executable(ProofServerFiles_bench
  ${CMAKE_CURRENT_LIST_DIR}/ProofServerFiles_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchRatioReporter.cpp)
target_include_directories(ProofServerFiles_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_link_libraries(ProofServerFiles_bench PRIVATE ProofServer ComPanelWire benchmark::benchmark ${CMAKE_DL_LIBS})
# The client library is loaded at run time from beside the program.
add_dependencies(ProofServerFiles_bench ComPanel)
