# Service controls of the application core (the workflow server), the
# system font list, the folder archives and temporary measurement layouts.
list(APPEND CONTROLLER_SOURCES TaskaraControl.cpp TaskaraProxies.cpp FolderArchive.cpp SystemFontList.cpp
  TemporaryLayout.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/TaskaraControl_tests.cpp tests/FolderArchive_tests.cpp
  tests/SystemFontList_tests.cpp tests/TemporaryLayout_tests.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
list(APPEND CONTROLLER_EXTRA_LIBS ZQMWare PkgConfig::MINIZIP GlyphLayer BaseKitCoreLayer HueMeasureShared HueKernelShared)
find_package(ZLIB REQUIRED)
# The archive tests deflate their own entries.
list(APPEND CONTROLLER_TEST_LIBS WorkflowServer ZQMDLocator ZLIB::ZLIB)
# The ink-library service control over the service's client library.
list(APPEND CONTROLLER_SOURCES InkLibraryServiceControl.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/InkLibraryServiceControl_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS LiveInkLinkShared)
