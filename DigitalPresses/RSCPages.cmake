# The refine-spot-colours wizard's own pages: their common base, the end of
# a visual cycle and the summary page that writes the strategy.
list(APPEND DIGITALPRESSES_SOURCES RSCRefineVisuallySummaryPage.cpp RSCSummaryPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES
  tests/RSCPage_tests.cpp tests/RSCRefineVisuallySummaryPage_tests.cpp tests/RSCSummaryPage_tests.cpp)
# The end of a cycle by a measured printed sample.
list(APPEND DIGITALPRESSES_SOURCES RSCMeasureSampleSummaryPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCMeasureSampleSummaryPage_tests.cpp tests/RSCVisualMethod_tests.cpp)
