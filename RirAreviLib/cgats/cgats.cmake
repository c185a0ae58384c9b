# IT8/CGATS data: the byte stream, numbers, the record and its readers, and
# the reference colours per colour writer.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IT8ByteStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IT8Numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IT8Data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IT8Reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IT8HeaderReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceColorModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterReferenceColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RGBReferenceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartReference.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/IT8Numbers_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/IT8Reader_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/IT8HeaderReader_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/ReferenceColors_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/WriterReferenceColors_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/ReferenceColorModes_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/IT8BadFiles_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/cgats/RGBReferenceFile_tests.cpp
)

# Fuzz target of the IT8 readers. CI replays the committed corpus (and the bad
# files) through a plain harness; the optional `fuzz` preset (clang) builds a
# libFuzzer executable from the same target.
set(RIRAREVI_IT8_FUZZ_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz/IT8ReaderFuzz.cpp)
set(RIRAREVI_IT8_FUZZ_DATA ${CMAKE_CURRENT_LIST_DIR}/../tests/data)
# Files named by the user are read only when they are regular files.
list(APPEND RIRAREVI_READER_LIBS WideFileShared)
list(APPEND RIRAREVI_TEST_LIBS ZqScratchFolders)
