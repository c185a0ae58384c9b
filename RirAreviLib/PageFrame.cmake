# Page-writing frame and the page layouts built on it: HpZ, ICColor, ISis,
# Io and the warm-up page.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PageFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HpZPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WarmUpPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IoPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISisCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISisPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ICColorPage.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PageFrame_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HpZPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/WarmUpPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/IoPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ISisPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ICColorPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PageLayoutFiles_tests.cpp
)
