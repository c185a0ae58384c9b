# Shared build helpers: warnings, ccache, sanitizers, and the two calls a
# folder makes to declare its library and its test executable.
include_guard(GLOBAL)
set(ZQ_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Imported targets are seen from every folder, so that the test executables'
# precompiled headers can be grouped by the flags their libraries bring.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)

# Qt's resource compiler writes the resource files' absolute paths and
# modification times into the units it generates, which would keep them out
# of the compiler cache in another checkout: every resource goes through
# scripts/rcc-reproducible instead. Set once every folder has found Qt; a later
# search for Qt copies the NONE location to the others.
function(_zq_reproducible_rcc)
  if(NOT TARGET Qt6::rcc)
    return()
  endif()
  get_target_property(real Qt6::rcc IMPORTED_LOCATION_NONE)
  if(NOT real)
    get_target_property(real Qt6::rcc IMPORTED_LOCATION)
  endif()
  set(wrapper ${CMAKE_BINARY_DIR}/zq-rcc)
  file(WRITE ${wrapper}.in "#!/bin/sh\nexec /bin/sh '${CMAKE_SOURCE_DIR}/scripts/rcc-reproducible' '${real}' '${CMAKE_SOURCE_DIR}' \"$@\"\n")
  file(COPY_FILE ${wrapper}.in ${wrapper} ONLY_IF_DIFFERENT)
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  get_target_property(configs Qt6::rcc IMPORTED_CONFIGURATIONS)
  foreach(config IN LISTS configs)
    set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION_${config} ${wrapper})
  endforeach()
  set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION ${wrapper})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zq_reproducible_rcc)

# Every target's sources and direct links, one line each, for
# scripts/check-link-edges, which holds each target's links to the folders its
# files include: <build>/zq-links.tsv, columns name, type, folder, sources,
# LINK_LIBRARIES, INTERFACE_LINK_LIBRARIES, INCLUDE_DIRECTORIES,
# COMPILE_DEFINITIONS (lists joined with "|").
function(_zq_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zq_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
function(_zq_write_link_table)
  _zq_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(lines)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    set(row "${target}\t${type}\t${dir}")
    foreach(prop SOURCES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS)
      set(value)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" OR prop STREQUAL "INTERFACE_LINK_LIBRARIES")
        get_target_property(value ${target} ${prop})
        if(NOT value)
          set(value)
        endif()
      endif()
      string(REPLACE ";" "|" value "${value}")
      string(APPEND row "\t${value}")
    endforeach()
    list(APPEND lines "${row}")
  endforeach()
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/zq-links.tsv.in "${text}\n")
  file(COPY_FILE ${CMAKE_BINARY_DIR}/zq-links.tsv.in ${CMAKE_BINARY_DIR}/zq-links.tsv ONLY_IF_DIFFERENT)
  # The build fails on a target that includes a library it does not link, or
  # links one it does not include, before any of its units compile, also when
  # only that target is built; the step runs again when a file it read
  # changes.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(stamp ${CMAKE_BINARY_DIR}/zq-links.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/check-link-edges --root ${CMAKE_SOURCE_DIR}
            --links ${CMAKE_BINARY_DIR}/zq-links.tsv --depfile ${stamp}.d --stamp ${stamp}
    DEPENDS ${CMAKE_BINARY_DIR}/zq-links.tsv ${CMAKE_SOURCE_DIR}/scripts/check-link-edges
    DEPFILE ${stamp}.d
    COMMENT "Checking each target's links against its includes"
    VERBATIM)
  add_custom_target(ZqLinkEdges ALL DEPENDS ${stamp})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      add_dependencies(${target} ZqLinkEdges)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zq_write_link_table)

# Each third-party library found through pkg-config is looked up once, here,
# and every folder links it by one namespaced name: lcms2::lcms2 (ICC
# profiles and colour transforms), minizip::minizip (packages are ZIP files)
# and qpdf::qpdf (the colour spaces of PDF jobs; the chart tests and the demo
# write their PDF jobs with it too).
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZQ_LCMS2 REQUIRED IMPORTED_TARGET GLOBAL lcms2)
pkg_check_modules(ZQ_MINIZIP REQUIRED IMPORTED_TARGET GLOBAL minizip)
pkg_check_modules(ZQ_QPDF REQUIRED IMPORTED_TARGET GLOBAL libqpdf)
# Its headers then use std::shared_ptr alone, without the old holder type.
set_property(TARGET PkgConfig::ZQ_QPDF APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS POINTERHOLDER_TRANSITION=4)
add_library(lcms2::lcms2 ALIAS PkgConfig::ZQ_LCMS2)
add_library(minizip::minizip ALIAS PkgConfig::ZQ_MINIZIP)
add_library(qpdf::qpdf ALIAS PkgConfig::ZQ_QPDF)

find_program(ZQ_CCACHE ccache)
if(ZQ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZQ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZQ_CCACHE})
endif()

option(ZQ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZQ_SANITIZE)
  # vptr checks misfire on classes whose type information is hidden inside
  # separately loaded shared libraries; the other UB checks stay on.
  set(_zq_san -fsanitize=address,undefined -fno-sanitize=vptr
              -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_zq_san})
  add_link_options(${_zq_san})
endif()

set(ZQ_WARNINGS -Wall -Wextra)
# Every printf-like function of the tree is marked ZQ_PRINTF_FORMAT
# (ZQTypes/zq_format.h): a format whose arguments do not match fails the
# build, in every target and both compilers; formats that are not literals
# are warned of, as the compiler cannot check them.
set(ZQ_FORMAT_CHECKS -Wformat=2 -Werror=format)
# GCC counts among them the text that snprintf is asked to shorten to its
# buffer, which is what the caller wants: that stays a warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ZQ_FORMAT_CHECKS -Wno-error=format-truncation)
endif()
add_compile_options(${ZQ_FORMAT_CHECKS})

# Extra flags for the test executables' own units, after the build type's:
# the ci preset does not optimise them (-O0), unlike the libraries they test, as
# they are mostly straight-line assertion code that runs once, while the
# sanitizers stay on for them as for everything else.
set(ZQ_TEST_CXX_FLAGS "" CACHE STRING "Extra compile flags for the test executables' own units")

# Sanitizer and Qt settings every test process runs with. The leak checker's
# walk of dynamically loaded thread-local storage misreads the storage of the
# page libraries this glibc places in static TLS and crashes at exit, so that
# walk is off (intercept_tls_get_addr). Each allocation and release keeps
# its caller's 10 innermost frames rather than 30 (malloc_context_size): the
# deeper walk and its storage took about 7 % of the tests' processor time, and
# a report still shows where the faulty access is in full.
set(ZQ_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1:intercept_tls_get_addr=0:malloc_context_size=10"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
)

# <name>_headers: the include folders of a library's headers, which the library
# hands on to what links it. A target that needs a library's headers but not
# its code (the table of a library it loads at run time) links this alone.
# Headers are included from the source root ("Models/ColorObjectModel.h");
# scripts/check-link-edges, run by the build, holds each target to linking
# exactly the libraries whose headers it includes.
function(_zq_headers name)
  add_library(${name}_headers INTERFACE)
  target_include_directories(${name}_headers INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${name}_headers)
endfunction()

# zq_library(<name> [SHARED|STATIC|OBJECT|MODULE] [OPTIMISED] SOURCES ... [PUBLIC_LIBS ...]
#            [PRIVATE_LIBS ...] [DEFINITIONS ...])
# A folder's public headers are found from its parent, so callers write
# #include "ZQTypes/zq_tstring.h"; they come with <name>_headers. PUBLIC_LIBS
# are the libraries its headers include, PRIVATE_LIBS those only its sources
# include.
# OPTIMISED: a library without Qt whose tests spend their time in its own code
# keeps the build type's optimisation instead of ZQ_LIBRARY_CXX_FLAGS.
function(zq_library name)
  cmake_parse_arguments(A "SHARED;STATIC;OBJECT;MODULE;OPTIMISED" ""
                        "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;DEFINITIONS" ${ARGN})
  set(kind STATIC)
  foreach(k SHARED OBJECT MODULE)
    if(A_${k})
      set(kind ${k})
    endif()
  endforeach()
  add_library(${name} ${kind} ${A_SOURCES})
  _zq_headers(${name})
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS})
  if(A_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS})
  endif()
  if(A_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LIBS})
  endif()
  if(A_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${A_DEFINITIONS})
  endif()
  # Decided once every folder has declared the libraries it links. Object
  # libraries too: the chart generator's units, the slowest of the build, are one.
  if(ZQ_LIBRARY_PCH)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _zq_library_pch [[${name}]])")
  endif()
  if(ZQ_QT_LIBRARY_CXX_FLAGS OR ZQ_LIBRARY_CXX_FLAGS)
    if(A_OPTIMISED)
      set(optimised TRUE)
    else()
      set(optimised FALSE)
    endif()
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL _zq_library_flags [[${name}]] [[${kind}]] ${optimised})")
  endif()
endfunction()

# Extra flags for the units of libraries that use Qt (the toolkit, views,
# models and controllers), after the build type's: the ci preset does not
# optimise them (-O0). Their code is interface logic that tests run briefly,
# while optimising its signal and container templates under the sanitizers
# took half of each unit's compile time.
set(ZQ_QT_LIBRARY_CXX_FLAGS "" CACHE STRING "Extra compile flags for the units of libraries that use Qt")
# Extra flags for the units of the other libraries, unless declared OPTIMISED:
# the ci preset does not optimise them either (-O0). Most are file formats,
# protocols and middleware whose tests run little of their code.
set(ZQ_LIBRARY_CXX_FLAGS "" CACHE STRING "Extra compile flags for the units of libraries without Qt that are not OPTIMISED")
function(_zq_library_flags name kind optimised)
  _zq_links_qt(${name} uses_qt)
  if(uses_qt AND NOT kind STREQUAL "OBJECT")
    set(flags "${ZQ_QT_LIBRARY_CXX_FLAGS}")
  elseif(NOT uses_qt AND NOT optimised)
    set(flags "${ZQ_LIBRARY_CXX_FLAGS}")
  else()
    return()
  endif()
  if(flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${flags}>")
  endif()
endfunction()

# True in <out> when <target> or a library it links, directly or through
# others, is one of Qt's (with a third argument: that Qt library, e.g. Widgets).
function(_zq_links_qt target out)
  set(component "[A-Za-z]+")
  if(ARGC GREATER 2)
    set(component "${ARGV2}")
  endif()
  set(pending ${target})
  set(seen)
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^Qt6?::${component}$" OR item MATCHES "libQt6${component}[.]")
      set(found TRUE)
    elseif(TARGET ${item} AND NOT item IN_LIST seen)
      list(APPEND seen ${item})
      get_target_property(type ${item} TYPE)
      set(props INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
      endif()
      foreach(prop IN LISTS props)
        get_target_property(libs ${item} ${prop})
        if(libs)
          list(APPEND pending ${libs})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Qt's libraries bind their own functions' addresses at link time. The test
# units are position-independent (-fPIE), so they reach Qt's functions and
# variables through the GOT, and a program linked at a fixed address gives
# none of them an address of its own (no canonical PLT entries, no copy
# relocations): it sees the addresses Qt sees, which signal connections by
# member pointer compare. e2e.FixedAddressLinking checks that.
function(_zq_link_at_fixed_address exe)
  target_link_options(${exe} PRIVATE -no-pie)
endfunction()

# Units of one kind parse the same framework, standard, Boost.Signals2 and
# toolkit headers and instantiate the same templates from them: the test
# executables, the libraries that use Qt (the toolkit, models, views,
# controllers and modules), and with the standard headers alone the other
# libraries of eight units or more (40 units sampled from them took 19 %
# less CPU time, 28 % in the chart generator). A precompiled header shared by the targets whose
# units compile with the same flags does that once. Only where the compiler
# makes and reads it quickly (clang). The compiler cache sees them through
# scripts/pch-launcher, and the units read the header by a path under the
# build folder only (not also by the absolute path of its source, as CMake's
# default adds), so that another checkout of the same commit finds the units
# in the cache.
option(ZQ_TEST_PCH "Precompile the common headers of each test executable" OFF)
option(ZQ_LIBRARY_PCH "Precompile the common headers of the libraries" OFF)
foreach(opt ZQ_TEST_PCH ZQ_LIBRARY_PCH)
  if(${opt} AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "${opt} needs clang; the targets are built without precompiled headers")
    set(${opt} OFF)
  endif()
endforeach()
if(ZQ_TEST_PCH OR ZQ_LIBRARY_PCH)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()
# Definitions that say which Qt module or compiled Boost library a target
# links. None of the precompiled headers reads them (QtCore, QtGui and
# QtWidgets test none of the Qt ones; the Boost ones choose how Thread, Chrono,
# Atomic and Stacktrace link, whose headers are not among them), and the
# compiler takes a header made without a definition that the unit's command
# line adds, so targets that link different modules share one header.
set(_ZQ_PCH_NEUTRAL_DEFINITIONS "^(QT_[A-Z0-9]+_LIB|BOOST_ALL_NO_LIB|BOOST_[A-Z]+_DYN_LINK|BOOST_STACKTRACE_LINK)$")
# Not <filesystem> for the libraries: it declares std::quoted, which a call of
# a unit's own quoted() with a std::string would find as well.
set(_ZQ_PCH_STD <algorithm> <chrono> <cmath> <cstdint> <functional> <map> <memory> <mutex> <set> <stdexcept> <string>
                <vector>)
set(_ZQ_PCH_SIGNALS <boost/function.hpp> <boost/shared_ptr.hpp> <boost/signals2/signal.hpp>)
set(_ZQ_PCH_QT_CORE <QAbstractItemModel> <QItemSelectionModel> <QObject> <QString> <QStringList> <QTimer> <QVariant>)
set(_ZQ_PCH_QT_WIDGETS <QAbstractItemView> <QAction> <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView>
                       <QLabel> <QLineEdit> <QMessageBox> <QPainter> <QPixmap> <QPushButton> <QVBoxLayout> <QWidget>)
# <kind>: TEST (a test executable without Qt), TEST_QT, LIBRARY (a library
# that uses Qt; its header takes the widgets only when it links them), PLAIN
# (a library without Qt: the standard headers only).
function(_zq_pch target kind)
  if(kind STREQUAL "PLAIN")
    set(headers ${_ZQ_PCH_STD})
  elseif(kind STREQUAL "LIBRARY")
    _zq_links_qt(${target} uses_qt Widgets)
    set(headers ${_ZQ_PCH_STD} ${_ZQ_PCH_SIGNALS} ${_ZQ_PCH_QT_CORE})
    if(uses_qt)
      list(APPEND headers ${_ZQ_PCH_QT_WIDGETS})
    endif()
  else()
    set(headers <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream> <sstream> <thread> ${_ZQ_PCH_STD})
    if(kind STREQUAL "TEST_QT")
      list(APPEND headers ${_ZQ_PCH_SIGNALS} ${_ZQ_PCH_QT_CORE} ${_ZQ_PCH_QT_WIDGETS})
    endif()
  endif()
  list(TRANSFORM headers REPLACE ">$" "$<ANGLE-R>")
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  _zq_compile_requirements(${target} requirements)
  # Requirements the header does not depend on give no target a header of
  # its own: definitions that only say a module is linked, the compile
  # features (the whole tree compiles as C++20), and the pkg-config targets
  # and Qt's optional Vulkan headers, which bring include folders only.
  list(FILTER requirements EXCLUDE REGEX "${_ZQ_PCH_NEUTRAL_DEFINITIONS}")
  list(FILTER requirements EXCLUDE REGEX "^(cxx_[a-z0-9_]+|PkgConfig::[A-Za-z0-9_]+|\\$<TARGET_NAME_IF_EXISTS:WrapVulkanHeaders::WrapVulkanHeaders>)$")
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  string(SHA1 key "${kind};${headers};${pic};${requirements}")
  get_property(owner GLOBAL PROPERTY _ZQ_PCH_${key})
  if(NOT owner)
    # The header is made by a target of its own whose one unit compiles
    # with the target's flags: it has no link step, so that the targets
    # sharing the header wait for no other target.
    set(owner ${target}_pch)
    set(stub ${CMAKE_BINARY_DIR}/zq_pch.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// The one unit of each target that makes a shared precompiled header.\n")
    endif()
    add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${stub})
    # The target's flags with those its libraries bring, without linking
    # them: a lower library of the group may reuse the header, the owner
    # depending on a higher one would make a cycle, and the targets that link
    # the owner's object would link the first target's libraries as well. The
    # definitions that name a linked module are left out (see
    # _ZQ_PCH_NEUTRAL_DEFINITIONS): a header shared with targets that link other
    # modules does not define them for the units that do not.
    set_property(TARGET ${owner} PROPERTY COMPILE_DEFINITIONS
      "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,EXCLUDE,${_ZQ_PCH_NEUTRAL_DEFINITIONS}>")
    foreach(prop COMPILE_OPTIONS INCLUDE_DIRECTORIES)
      set_property(TARGET ${owner} PROPERTY ${prop} "$<TARGET_PROPERTY:${target},${prop}>")
    endforeach()
    if(kind MATCHES "^(LIBRARY|PLAIN)$")
      set_property(TARGET ${owner} PROPERTY POSITION_INDEPENDENT_CODE ${pic})
    else()
      # Compiled as for an executable (-fPIE, not a library's -fPIC).
      set_property(TARGET ${owner} PROPERTY POSITION_INDEPENDENT_CODE OFF)
      # Before the flags the target brings, where an executable has it.
      target_compile_options(${owner} BEFORE PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
    _zq_pch_flags(${owner})
    # The header's inline functions and template instances are generated
    # once, in the owner's one object (see scripts/pch-object), not in each
    # unit that reads the header; each target that reads it links that object.
    target_compile_options(${owner} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-fpch-codegen>")
    set_target_properties(${owner} PROPERTIES CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/scripts/pch-launcher)
    set_property(GLOBAL PROPERTY _ZQ_PCH_${key} ${owner})
    get_property(linking GLOBAL PROPERTY _ZQ_PCH_LINKING)
    if(NOT linking)
      set_property(GLOBAL PROPERTY _ZQ_PCH_LINKING TRUE)
      cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _zq_link_pch_objects)")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
  _zq_pch_flags(${target})
  set_property(TARGET ${target} PROPERTY _ZQ_PCH_OWNER ${owner})
endfunction()

# Once every target has its precompiled header: each links the object of its
# header (a library keeps it among its own objects). An object library's
# objects reach a program or library without what the object library links,
# so the target that takes them links the header's object as well.
function(_zq_link_pch_objects)
  _zq_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(owner ${target} _ZQ_PCH_OWNER)
    set(owners)
    if(owner)
      list(APPEND owners ${owner})
    endif()
    if(NOT type STREQUAL "OBJECT_LIBRARY")
      get_target_property(sources ${target} SOURCES)
      get_target_property(libs ${target} LINK_LIBRARIES)
      set(taken)
      foreach(item IN LISTS sources libs)
        if(item MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
          list(APPEND taken ${CMAKE_MATCH_1})
        elseif(TARGET ${item})
          list(APPEND taken ${item})
        endif()
      endforeach()
      foreach(lib IN LISTS taken)
        if(TARGET ${lib})
          get_target_property(lib_type ${lib} TYPE)
          get_target_property(lib_owner ${lib} _ZQ_PCH_OWNER)
          if(lib_type STREQUAL "OBJECT_LIBRARY" AND lib_owner)
            list(APPEND owners ${lib_owner})
          endif()
        endif()
      endforeach()
    endif()
    list(REMOVE_DUPLICATES owners)
    foreach(owner IN LISTS owners)
      target_link_libraries(${target} PRIVATE ${owner})
    endforeach()
    # The object holds every inline function of the headers, also those no
    # unit calls, and some of those call what the installed library does not
    # define (GoogleTest's char8_t printers, built for an older standard; a
    # helper of the standard library's paths that it does not export). The
    # link drops the sections nothing refers to, and their references with
    # them.
    if(owners AND NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
      target_link_options(${target} PRIVATE LINKER:--gc-sections)
    endif()
  endforeach()
endfunction()

function(_zq_test_pch exe)
  _zq_links_qt(${exe} uses_widgets Widgets)
  if(uses_widgets)
    _zq_pch(${exe} TEST_QT)
  else()
    _zq_pch(${exe} TEST)
  endif()
endfunction()

function(_zq_library_pch name)
  _zq_links_qt(${name} uses_qt)
  if(uses_qt)
    _zq_pch(${name} LIBRARY)
    return()
  endif()
  # Parsing the standard headers once costs about what eight units save.
  get_target_property(sources ${name} SOURCES)
  list(FILTER sources INCLUDE REGEX "[.](cpp|cc|cxx)$")
  list(LENGTH sources units)
  if(units GREATER_EQUAL 8)
    _zq_pch(${name} PLAIN)
  endif()
endfunction()

function(_zq_pch_flags target)
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>"
    "$<$<COMPILE_LANGUAGE:CXX>:-fpch-instantiate-templates>")
  if(ZQ_CCACHE)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/scripts/pch-launcher)
  endif()
endfunction()

# The compile definitions and options <target> gets from itself and from the
# libraries it links, directly or through others, as one text in <out>: two
# targets with the same text compile their units with the same flags but for
# include folders, which a precompiled header of standard, Boost, GoogleTest
# and Qt headers alone does not depend on (each of those is found in the same
# system folder by every target), so that such targets share one header.
function(_zq_compile_requirements target out)
  set(text)
  foreach(prop COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} ${prop})
    if(value)
      list(APPEND text "${value}")
    endif()
  endforeach()
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    # A library linked only for its symbols brings no compile requirements,
    # nor do object files added to the link line (Qt's compiled resources).
    if(item MATCHES "^\\$<LINK_ONLY:" OR item MATCHES "\\$<TARGET_OBJECTS:" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(NOT TARGET ${item})
      # A plain library name adds to the link line only.
      if(item MATCHES "\\$<|::")
        list(APPEND text "${item}")
      endif()
      continue()
    endif()
    foreach(prop INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_FEATURES
                 INTERFACE_POSITION_INDEPENDENT_CODE INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${item} ${prop})
      if(value AND prop STREQUAL "INTERFACE_LINK_LIBRARIES")
        list(APPEND pending ${value})
      elseif(value)
        list(APPEND text "${value}")
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES text)
  list(SORT text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# zq_tests(<Folder> [QT|OWN_MAIN] SOURCES ... [LIBS ...] [ENVIRONMENT ...] [TIMEOUT seconds]
#          [COST seconds] [ISOLATED suite ...])
# Builds <Folder>_tests and registers each GoogleTest suite as "<Folder>.<suite>",
# all of the suite's cases in one process; the cases of an ISOLATED suite run
# in a process each, as "<Folder>.<suite>.<case>": for suites whose cases share
# state a process makes only once, and for long suites, so that their cases
# spread over the cores.
# QT: link a main that makes the one QApplication (offscreen) for the executable.
# OWN_MAIN: the sources bring main() themselves.
# COST: about how long one of its tests runs. CTest starts the costliest
# tests first; a fresh build tree has no times of an earlier run, so without
# it the long end-to-end tests, registered last, would start last and run on
# alone after the rest.
function(zq_tests folder)
  if(NOT ZQ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT;OWN_MAIN" "TIMEOUT;COST" "SOURCES;LIBS;ENVIRONMENT;ISOLATED" ${ARGN})
  find_package(GTest REQUIRED)
  set(exe ${folder}_tests)
  add_executable(${exe} ${A_SOURCES})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  target_compile_options(${exe} PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(${exe} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest)
  # Qt's test library would also compile in the absolute source and build
  # folders that QFINDTESTDATA looks in, which no test uses; they would keep
  # every test unit of another checkout out of the compiler cache.
  if(TARGET Qt6::Test)
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  endif()
  # CTest starts the executable once per suite, so its start-up counts as often:
  # linked at a fixed address, the loader has no million-odd relocations of
  # the sanitizer-instrumented data to apply at each start.
  if(ZQ_SANITIZE)
    _zq_link_at_fixed_address(${exe})
  endif()
  if(ZQ_TEST_CXX_FLAGS)
    separate_arguments(test_flags UNIX_COMMAND "${ZQ_TEST_CXX_FLAGS}")
    target_compile_options(${exe} PRIVATE ${test_flags})
  endif()
  if(A_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    target_sources(${exe} PRIVATE $<TARGET_OBJECTS:ZqQtTestMain>)
    target_link_libraries(${exe} PRIVATE Qt6::Widgets)
  elseif(NOT A_OWN_MAIN)
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
  endif()
  # The test's folders reach it through the environment, not as compiled-in
  # absolute paths, so that the units hit the compiler cache in any checkout.
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_sources(${exe} PRIVATE $<TARGET_OBJECTS:ZqTestMain>)
  # The one part of the main that differs from program to program, in a unit
  # of its own without the precompiled header.
  set(folder_unit ${CMAKE_CURRENT_BINARY_DIR}/${exe}_folder.cpp)
  file(WRITE ${folder_unit}.in "// The test program's folder in the source tree; made by zq_tests.\n"
                               "extern const char zq_test_folder[];\nconst char zq_test_folder[] = \"${rel}\";\n")
  file(COPY_FILE ${folder_unit}.in ${folder_unit} ONLY_IF_DIFFERENT)
  target_sources(${exe} PRIVATE ${folder_unit})
  set_source_files_properties(${folder_unit} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_compile_options(${exe} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${ZQ_CMAKE_DIR}/testmain/ZqTestPaths.h>")
  set(paths
    "ZQ_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    "ZQ_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}"
    "ZQ_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    "TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp")
  # The tests' scratch files (GoogleTest's TempDir) go to the build tree's own
  # folder, not to /tmp: two checkouts testing at once on one machine would
  # otherwise write the same fixed names there and fail each other.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  # A timeout covers one suite's cases together.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  if(NOT A_COST)
    set(A_COST 0)
  endif()
  find_program(ZQ_ENV_PROGRAM env REQUIRED)
  set(launcher ${ZQ_ENV_PROGRAM} ${ZQ_TEST_ENVIRONMENT} ${paths} ${A_ENVIRONMENT})
  # The suites are listed when CTest runs, from the executable then built;
  # see ZqTestSuites.cmake.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites_include.cmake)
  set(vars
    "set(ZQ_EXE [==[$<TARGET_FILE:${exe}>]==])"
    "set(ZQ_PREFIX [==[${folder}.]==])"
    "set(ZQ_LAUNCHER [==[${launcher}]==])"
    "set(ZQ_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])"
    "set(ZQ_TIMEOUT ${A_TIMEOUT})"
    "set(ZQ_COST ${A_COST})"
    "set(ZQ_ISOLATED [==[${A_ISOLATED}]==])"
    "set(ZQ_SETTINGS [==[${include_file}]==])"
    "set(ZQ_CACHE [==[${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake]==])"
    "include([==[${ZQ_CMAKE_DIR}/ZqTestSuites.cmake]==])")
  list(JOIN vars "\n" content)
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  # Test executables whose units compile with the same flags share one
  # precompiled header; an executable's flags are known once every folder has
  # declared its libraries.
  if(ZQ_TEST_PCH)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _zq_test_pch [[${exe}]])")
  endif()
endfunction()

option(ZQ_FUZZ "Build the libFuzzer programs (clang only)" OFF)

# zq_fuzz_target(<name> SOURCES ... LIBS ... TEST <test name> CORPUS <folder or file>...)
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput over the code of LIBS.
# With the tests, <name>_fuzz_replay runs the committed CORPUS through it
# under CTest as TEST (the shared replay main); with ZQ_FUZZ and clang,
# <name>_fuzzer is the libFuzzer program of the same sources (the `fuzz`
# preset builds it).
function(zq_fuzz_target name)
  cmake_parse_arguments(A "" "TEST" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(ZQ_BUILD_TESTS)
    add_executable(${name}_fuzz_replay ${A_SOURCES})
    target_include_directories(${name}_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${name}_fuzz_replay PRIVATE ${ZQ_WARNINGS})
    target_link_libraries(${name}_fuzz_replay PRIVATE ZqFuzzReplayMain ${A_LIBS})
    add_test(NAME ${A_TEST} COMMAND ${name}_fuzz_replay ${A_CORPUS})
    set_tests_properties(${A_TEST} PROPERTIES ENVIRONMENT "${ZQ_TEST_ENVIRONMENT}" TIMEOUT 300)
  endif()
  if(ZQ_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_fuzzer ${A_SOURCES})
    target_include_directories(${name}_fuzzer PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_fuzzer PRIVATE ${A_LIBS})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# zq_test_support(<name> SOURCES ... [LIBS ...] [PRIVATE_LIBS ...])
# A small static library of test code that the test programs of several
# folders share (a test main, a peer's set-up), compiled once with the test
# programs' flags instead of once in each program. LIBS are what its own code
# calls and its headers include, PRIVATE_LIBS what only its sources include;
# each program links the rest itself.
function(zq_test_support name)
  if(NOT ZQ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_library(${name} STATIC ${A_SOURCES})
  _zq_headers(${name})
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS} GTest::gmock GTest::gtest)
  if(A_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LIBS})
  endif()
  # Compiled as the programs' own units are: for an executable, with the
  # test flags and the test folders' macros.
  set_property(TARGET ${name} PROPERTY POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  if(ZQ_TEST_CXX_FLAGS)
    separate_arguments(test_flags UNIX_COMMAND "${ZQ_TEST_CXX_FLAGS}")
    target_compile_options(${name} PRIVATE ${test_flags})
  endif()
  target_compile_options(${name} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${ZQ_CMAKE_DIR}/testmain/ZqTestPaths.h>")
endfunction()

# A module folder of the desktop program: the static library <folder> of the
# sources its list names in <FOLDER>_SOURCES (with <FOLDER>_LIBS), and
# <folder>_tests of <FOLDER>_TEST_SOURCES (with <FOLDER>_TEST_LIBS, run with
# <FOLDER>_TEST_ENVIRONMENT);
# OWN_MAIN when the tests bring their own main; USES the desktop libraries
# below it that its sources include (Controller, View, Models, ...), and
# <FOLDER>_LIBS the other libraries it includes (Qt's and Boost among them),
# none it does not, both linked PRIVATE; PUBLIC the libraries of either kind
# that its public headers include (those that other folders or its tests
# include), linked PUBLIC and named in neither list.
# Nothing is made while the folder has no sources.
function(zq_desktop_module folder)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "USES;PUBLIC" ${ARGN})
  string(TOUPPER ${folder} prefix)
  if(NOT ${prefix}_SOURCES)
    return()
  endif()
  zq_library(${folder} STATIC
    SOURCES ${${prefix}_SOURCES}
    PUBLIC_LIBS ${ARG_PUBLIC}
    PRIVATE_LIBS ${ARG_USES} ${${prefix}_LIBS})
  set_target_properties(${folder} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${folder} PUBLIC QT_NO_KEYWORDS)
  if(${prefix}_TEST_SOURCES)
    if(ARG_OWN_MAIN)
      zq_tests(${folder} OWN_MAIN SOURCES ${${prefix}_TEST_SOURCES} LIBS ${folder} ${${prefix}_TEST_LIBS}
        ENVIRONMENT ${${prefix}_TEST_ENVIRONMENT})
    else()
      zq_tests(${folder} QT SOURCES ${${prefix}_TEST_SOURCES} LIBS ${folder} ${${prefix}_TEST_LIBS}
        ENVIRONMENT ${${prefix}_TEST_ENVIRONMENT})
    endif()
    if(TARGET ${folder}_tests)
      set_target_properties(${folder}_tests PROPERTIES AUTOMOC ON)
    endif()
  endif()
endfunction()
