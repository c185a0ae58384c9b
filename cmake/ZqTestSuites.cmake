# Run by CTest (script mode) through a test executable's include file:
# registers one test per GoogleTest suite, "<prefix><suite>", which runs all of
# that suite's cases in one process. Starting a sanitizer-instrumented
# executable costs about half a second of loading and relocation, paid once per
# suite instead of once per case.
#
# Inputs: ZQ_EXE, ZQ_PREFIX, ZQ_LAUNCHER (list run in front of the executable),
# ZQ_WORKDIR, ZQ_TIMEOUT (seconds per suite), ZQ_COST (CTest's COST of each
# test: the costliest start first), ZQ_ISOLATED (suites whose cases
# share process-wide state that a case cannot reset, or that run long: each of
# their cases is a test "<prefix><suite>.<case>" in a process of its own), ZQ_CACHE (the
# generated file, remade when the executable or ZQ_SETTINGS, the file that
# sets these inputs, is newer than it).
cmake_minimum_required(VERSION 3.21)

if(NOT EXISTS "${ZQ_EXE}")
  add_test("${ZQ_PREFIX}NOT_BUILT" "${ZQ_EXE}")
  return()
endif()

if(NOT EXISTS "${ZQ_CACHE}" OR "${ZQ_EXE}" IS_NEWER_THAN "${ZQ_CACHE}"
   OR "${ZQ_SETTINGS}" IS_NEWER_THAN "${ZQ_CACHE}")
  execute_process(
    COMMAND ${ZQ_LAUNCHER} "${ZQ_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${ZQ_WORKDIR}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ZQ_EXE} failed (${status}):\n${listing}\n${errors}")
  endif()

  # A suite line is the suite's name and a dot, optionally followed by a
  # comment naming the type parameter; case lines are indented, their
  # parameter in a comment after the name.
  set(tests)
  set(suite "")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "(^|/)DISABLED_")
        set(suite "")
      elseif(NOT suite IN_LIST ZQ_ISOLATED)
        list(APPEND tests "${suite}")
      endif()
    elseif(suite IN_LIST ZQ_ISOLATED AND line MATCHES "^  ([^ #]+)")
      set(case "${CMAKE_MATCH_1}")
      if(NOT case MATCHES "^DISABLED_")
        list(APPEND tests "${suite}.${case}")
      endif()
    endif()
  endforeach()

  set(text "")
  foreach(test IN LISTS tests)
    if(test MATCHES "^([^.]*)$")
      set(filter "${test}.*")
    else()
      set(filter "${test}")
    endif()
    string(APPEND text "add_test([==[${ZQ_PREFIX}${test}]==]")
    foreach(arg IN LISTS ZQ_LAUNCHER)
      string(APPEND text " [==[${arg}]==]")
    endforeach()
    string(APPEND text " [==[${ZQ_EXE}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND text
      "set_tests_properties([==[${ZQ_PREFIX}${test}]==] PROPERTIES"
      " WORKING_DIRECTORY [==[${ZQ_WORKDIR}]==] TIMEOUT ${ZQ_TIMEOUT} COST ${ZQ_COST})\n")
  endforeach()
  file(WRITE "${ZQ_CACHE}" "${text}")
endif()

include("${ZQ_CACHE}")
