# Run by CTest in script mode: runs COMMAND (its words separated by "|"), and passes only when
# its exit status is STATUS ("0" or "non-zero") and its output matches the
# regular expression EXPECT; PASS_REGULAR_EXPRESSION alone would let a check
# that prints its complaint and still exits 0 pass.
cmake_minimum_required(VERSION 3.21)
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
message("${out}${err}")
if(STATUS STREQUAL "0")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "expected exit status 0, got ${status}")
  endif()
elseif(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "expected a non-zero exit status, got ${status}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match: ${EXPECT}")
endif()
