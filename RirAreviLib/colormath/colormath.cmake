# Colour maths: colour differences, conversions, colour estimates, spectral
# evaluation and the print-standard summaries; exported with plain C names.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ColorDifference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorConversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartColorEstimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectralTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectralTablesCie.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectralEvaluation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintStandardSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintStandardSummary.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/ColorDifference_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/ColorConversion_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/ChartColorEstimate_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/ColorMathExports_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/SpectralEvaluation_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/PrintStandardSummary_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/colormath/ColorMathHostileInput_tests.cpp
)

# Exported colour maths: plain C names in both deliverables.
list(APPEND RIRAREVI_ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ColorMathExports.cpp
)

# The export tests call the deliverable itself; Little CMS is the
# independent oracle for the colour-difference formulas.
list(APPEND RIRAREVI_TEST_LIBS vynchartinterface lcms2::lcms2 ${CMAKE_DL_LIBS})
