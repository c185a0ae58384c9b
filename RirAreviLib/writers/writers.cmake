# Chart writing: the common chart writer, the chart reference file, the refit
# after an edit, the patch orders and the description files.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartReferenceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NeighbourContrast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartParamsFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionFileOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvChartFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlSequenceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetDescriptionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarbieriChartFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionWriters.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/writers/NeighbourContrast_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/writers/ChartWriter_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/writers/ChartParamsFit_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/writers/ChartReferenceFile_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/writers/DescriptionFiles_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/writers/DescriptionWriters_tests.cpp
)
