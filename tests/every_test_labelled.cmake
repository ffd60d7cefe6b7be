# Checks that every test of the build tree carries one of the labels that
# tests/CMakeLists.txt describes: a test without one would drop out of
# `ctest -L unit` and the other subsets unseen.
# Expects CTEST_COMMAND and BUILD_DIR.
execute_process(COMMAND ${CTEST_COMMAND} --test-dir ${BUILD_DIR} -N -LE "^(unit|render|fault|compile)$"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests:\n${output}")
endif()
if(NOT output MATCHES "Total Tests: 0")
  message(FATAL_ERROR "tests without the label unit, render, fault or compile; give them one where they are added:\n"
                      "${output}")
endif()
