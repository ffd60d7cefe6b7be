# Builds drawing_and_numbers.cpp with one compiler under one set of
# floating-point flags and runs it: the build checks the number form against
# "%g" itself and writes its drawing to DRAWING, which compare.cmake then
# holds against the others.
# Expects COMPILER (the path, or empty when it was not found), COMPILER_NAME,
# FLAGS (one string, blank-separated), SOURCE_DIR, PROGRAM and DRAWING.
if(NOT COMPILER)
  message(FATAL_ERROR "${COMPILER_NAME} was not found: install it, the flags must be checked with it")
endif()
# A drawing left by an earlier run must not stand in for this one's.
file(REMOVE ${PROGRAM} ${DRAWING})
separate_arguments(flag_list UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND ${COMPILER} -std=c++17 ${flag_list} -I${SOURCE_DIR} -o ${PROGRAM}
                        ${SOURCE_DIR}/tests/float_flags/drawing_and_numbers.cpp
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${COMPILER} ${FLAGS} does not compile:\n${output}")
endif()
execute_process(COMMAND ${PROGRAM} ${DRAWING} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "built with ${COMPILER} ${FLAGS}:\n${output}")
endif()
message(STATUS "built with ${COMPILER} ${FLAGS}, the number form agrees with \"%g\"")
