# The keyword database against raw SQLite prepared statements on the same rows.
find_package(SQLite3 REQUIRED)
add_executable(KeywordDatabase_bench
  ${CMAKE_CURRENT_LIST_DIR}/KeywordDatabase_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchRatioReporter.cpp)
target_include_directories(KeywordDatabase_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_link_libraries(KeywordDatabase_bench PRIVATE Keywords SQLite::SQLite3 benchmark::benchmark)
