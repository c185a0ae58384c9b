# Page documents: graphic objects, the run-time loaded page libraries and the
# TIFF and PDF documents built on them.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GraphicObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpanRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiffDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PdfDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartDocument.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/documents/GraphicObject_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/documents/TiffDocument_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/documents/ChartDocument_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/documents/PdfDocument_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/documents/RasterRendering_tests.cpp
)

list(APPEND RIRAREVI_LIBS ${CMAKE_DL_LIBS})
find_package(TIFF REQUIRED)
list(APPEND RIRAREVI_TEST_LIBS TIFF::TIFF)
