# Chart data reader and colour maths: the IT8/CGATS record and readers, the
# reference colours per writer, the error texts and the exported colour maths.
list(APPEND RIRAREVI_SOURCES
  ColorCtrlErrors.cpp
  IT8ByteStream.cpp
  IT8Numbers.cpp
  IT8Data.cpp
  IT8Reader.cpp
  IT8HeaderReader.cpp
  ReferenceColors.cpp
  ReferenceColorModes.cpp
  WriterReferenceColors.cpp
  ColorDifference.cpp
  ColorConversion.cpp
  ChartColorEstimate.cpp
  SpectralTables.cpp
  SpectralEvaluation.cpp
  PrintStandardSets.cpp
  PrintStandardSummary.cpp
)

# Exported colour maths: plain C names in both deliverables.
list(APPEND RIRAREVI_ENTRY_SOURCES
  ColorMathExports.cpp
)

# The export tests call the deliverable itself; Little CMS is the
# independent oracle for the colour-difference formulas.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RIRAREVI_LCMS2 REQUIRED IMPORTED_TARGET lcms2)
list(APPEND RIRAREVI_TEST_LIBS vynchartinterface PkgConfig::RIRAREVI_LCMS2 ${CMAKE_DL_LIBS})

list(APPEND RIRAREVI_TEST_SOURCES
  tests/ColorCtrlErrors_tests.cpp
  tests/IT8Numbers_tests.cpp
  tests/IT8Reader_tests.cpp
  tests/IT8HeaderReader_tests.cpp
  tests/ReferenceColors_tests.cpp
  tests/WriterReferenceColors_tests.cpp
  tests/ReferenceColorModes_tests.cpp
  tests/IT8BadFiles_tests.cpp
  tests/ColorDifference_tests.cpp
  tests/ColorConversion_tests.cpp
  tests/ChartColorEstimate_tests.cpp
  tests/ColorMathExports_tests.cpp
  tests/SpectralEvaluation_tests.cpp
  tests/PrintStandardSummary_tests.cpp
  tests/ColorMathHostileInput_tests.cpp
)

# GCC's -fsanitize=undefined leaves out float-to-int casts; the colour maths
# turn caller doubles into integers, so sanitizer builds check those too.
if(ZQ_SANITIZE)
  add_compile_options(-fsanitize=float-cast-overflow)
  add_link_options(-fsanitize=float-cast-overflow)
endif()

# Fuzz target of the IT8 readers. CI replays the committed corpus (and the bad
# files) through a plain harness; the optional `fuzz` preset (clang) builds a
# libFuzzer executable from the same target.
set(RIRAREVI_IT8_FUZZ_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/fuzz/IT8ReaderFuzz.cpp)
if(ZQ_BUILD_TESTS)
  add_executable(RirAreviLib_it8_fuzz_replay
    ${RIRAREVI_IT8_FUZZ_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/tests/fuzz/FuzzReplayMain.cpp)
  target_include_directories(RirAreviLib_it8_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(RirAreviLib_it8_fuzz_replay PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(RirAreviLib_it8_fuzz_replay PRIVATE RirAreviLib)
  add_test(NAME RirAreviLib.IT8Fuzz.ReplaysCorpus
    COMMAND RirAreviLib_it8_fuzz_replay
      ${CMAKE_CURRENT_LIST_DIR}/tests/data/fuzz/it8 ${CMAKE_CURRENT_LIST_DIR}/tests/data/bad)
  set_tests_properties(RirAreviLib.IT8Fuzz.ReplaysCorpus PROPERTIES
    ENVIRONMENT "${ZQ_TEST_ENVIRONMENT}" TIMEOUT 300)
endif()
if(ZQ_FUZZ)
  add_executable(RirAreviLib_it8_fuzzer ${RIRAREVI_IT8_FUZZ_SOURCES})
  target_include_directories(RirAreviLib_it8_fuzzer PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(RirAreviLib_it8_fuzzer PRIVATE RirAreviLib)
  target_link_options(RirAreviLib_it8_fuzzer PRIVATE -fsanitize=fuzzer)
endif()
