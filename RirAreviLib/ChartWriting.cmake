# Chart writing: the common chart writer, the chart reference file, the
# refit of chart parameters after an edit, the neighbour-contrast order and
# the column-to-row reorder (PatchRowOrder.h, header only).
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NeighbourContrast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartReferenceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartParamsFit.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PatchRowOrder_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/NeighbourContrast_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartWriter_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartParamsFit_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartReferenceFile_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/RasterRendering_tests.cpp
)
