# The refine-spot-colours wizard's method page, the manual and automatic
# method pages, the manual refinement dialog and the resume checks.
list(APPEND DIGITALPRESSES_SOURCES
  RSCPage.cpp RSCConversionTable.cpp RSCSelectRefiningMethodPage.cpp RSCRefineManuallyPage.cpp
  RSCIterationResultPage.cpp ManualRefineSpotColorsDialog.cpp RSCResumeChecks.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/RSCMethodPages_tests.cpp tests/ManualRefineSpotColorsDialog_tests.cpp tests/RSCResumeChecks_tests.cpp)
list(APPEND DIGITALPRESSES_LIBS Proofers)
