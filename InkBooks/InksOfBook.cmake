# The inks of one ink book as a list and as icons, and the copying and
# ordering of inks that they and the explorers share.
list(APPEND INKBOOKS_SOURCES InkCopy.cpp InksOfBookViews.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/InksOfBookViews_tests.cpp)
