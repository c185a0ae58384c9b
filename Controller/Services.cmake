# Service controls of the application core (the workflow server), the
# system font list and the folder archives.
list(APPEND CONTROLLER_SOURCES TaskaraControl.cpp TaskaraProxies.cpp FolderArchive.cpp SystemFontList.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/TaskaraControl_tests.cpp tests/FolderArchive_tests.cpp
  tests/SystemFontList_tests.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
list(APPEND CONTROLLER_EXTRA_LIBS ZQMWare PkgConfig::MINIZIP GlyphLayer BaseKitCoreLayer)
list(APPEND CONTROLLER_TEST_LIBS WorkflowServer ZQMDLocator)
