# Page layouts of the first instrument group: Canon, Epson and Epson ILS30,
# DTP20, DTP41/DTP45 and DTP70.
list(APPEND RIRAREVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CanonPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EpsonPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dtp20Page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dtp41Page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dtp70Page.cpp
)
list(APPEND RIRAREVI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/CanonPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EpsonPage_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/Dtp20Page_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/Dtp41Page_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/Dtp70Page_tests.cpp
)
