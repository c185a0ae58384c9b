# Page-writing frame and the page layouts built on it: HpZ, ICColor, ISis,
# Io and the warm-up page.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PageFrame.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PageFrame_tests.cpp
)
