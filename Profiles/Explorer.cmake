# The profiles explorer with its list columns and verbs, and the module's
# start-up registering it.
list(APPEND PROFILES_SOURCES
  ProfileListColumns.cpp
  ProfilesExplorerController.cpp
  ProfileVerbs.cpp
  ModuleInitialisers.cpp)
list(APPEND PROFILES_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/Controller/tests/ControllerTestMain.cpp
  tests/ProfilesExplorer_tests.cpp)
list(APPEND PROFILES_LIBS Proofers IncompleteWork HueCoreShared)
