# Chart front end, graphics and page documents.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartFileNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartFileMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiffDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PdfDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RirArevi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RGBReferenceFile.cpp
)
list(APPEND RIRAREVI_ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CreateChart.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CreateChart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartParams_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ColorWriters_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/GraphicObject_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/RecordingPageTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TiffDocument_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartDocument_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PdfDocument_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/RirArevi_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/CreateChart_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/RGBReferenceFile_tests.cpp
)
list(APPEND RIRAREVI_LIBS ${CMAKE_DL_LIBS})
find_package(TIFF REQUIRED)
list(APPEND RIRAREVI_TEST_LIBS TIFF::TIFF)

# The page libraries are loaded at run time from the same folder: build them
# with the libraries and tests that load them.
function(_rirarevi_page_library_dependencies)
  foreach(consumer RirAreviLib_tests vynchartinterface VynChartInterfaceShared)
    foreach(lib RasterPages VectorPages)
      if(TARGET ${consumer} AND TARGET ${lib})
        add_dependencies(${consumer} ${lib})
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER CALL _rirarevi_page_library_dependencies)
