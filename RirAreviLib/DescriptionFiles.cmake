# Description files of the instruments whose own software reads one beside
# the chart pages, and the EyeOne family's page layouts.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionFileOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvChartFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlSequenceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetDescriptionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarbieriChartFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EyeOnePro2Strips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EyeOnePages.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DescriptionFiles_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/DescriptionWriters_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EyeOnePro2Strips_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EyeOnePages_tests.cpp
)
