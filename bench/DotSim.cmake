# Halftone renderer hot loops: scan-line conversion against raw Little CMS on
# pre-interleaved pixels, soft screening against a plain threshold compare.
if(TARGET dotsim)
  add_executable(bench_dotsim_scanline ScanLineConvert_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_dotsim_scanline PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_dotsim_scanline PRIVATE dotsim HueCoreShared lcms2::lcms2 benchmark::benchmark)

  add_executable(bench_dotsim_softscreen SoftScreen_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_dotsim_softscreen PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_dotsim_softscreen PRIVATE dotsim CommonDefsShared HalftoneLibShared RecordBaseShared
                        benchmark::benchmark)
endif()

# One A4 proof page end to end through the plug-in and its TIFF module,
# against Ghostscript's tiffsep1 device on the same page as PDF (skipped
# when gs is absent).
if(TARGET dotsim_plugin)
  find_package(TIFF REQUIRED)
  find_package(ZLIB REQUIRED)
  add_executable(bench_dotsim_proofpage ProofPage_bench.cpp BenchRatioReporter.cpp)
  target_include_directories(bench_dotsim_proofpage PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_dotsim_proofpage PRIVATE dotsim_headers tessalinticket CommonDefsShared HalftoneLibShared
                        RecordBaseShared TIFF::TIFF ZLIB::ZLIB benchmark::benchmark ${CMAKE_DL_LIBS})
  add_dependencies(bench_dotsim_proofpage dotsim_plugin dotsim_tiff_module)
endif()
