# Compare-inks session files and their file dialogs.
list(APPEND INKBOOKS_SOURCES CompareInksSessionFile.cpp)
list(APPEND INKBOOKS_TEST_SOURCES tests/CompareInksSessionFile_tests.cpp)
list(APPEND INKBOOKS_LIBS RecordBaseShared CommonBitsShared)
