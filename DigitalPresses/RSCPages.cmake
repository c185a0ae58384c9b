# The refine-spot-colours wizard's own pages: their common base and the
# summary page that writes the strategy.
list(APPEND DIGITALPRESSES_SOURCES RSCPage.cpp RSCSummaryPage.cpp)
list(APPEND DIGITALPRESSES_TEST_SOURCES tests/RSCPage_tests.cpp tests/RSCSummaryPage_tests.cpp)
