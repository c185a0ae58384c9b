# The curve-editor launcher's tests start the stand-in editor built beside
# them.
cmake_language(DEFER CALL cmake_language EVAL CODE [[
if(TARGET Controller_tests)
  add_dependencies(Controller_tests CurveEditor)
endif()
]])
