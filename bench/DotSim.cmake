# Halftone renderer hot loops: scan-line conversion against raw Little CMS on
# pre-interleaved pixels, soft screening against a plain threshold compare.
if(TARGET dotsim)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(DOTSIM_BENCH_LCMS2 REQUIRED IMPORTED_TARGET lcms2)
  add_executable(bench_dotsim_scanline ScanLineConvert_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_dotsim_scanline PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_dotsim_scanline PRIVATE dotsim PkgConfig::DOTSIM_BENCH_LCMS2 benchmark::benchmark)

  add_executable(bench_dotsim_softscreen SoftScreen_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_dotsim_softscreen PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_dotsim_softscreen PRIVATE dotsim benchmark::benchmark)
endif()
