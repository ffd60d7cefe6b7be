# Generates the table of what the SVG 1.1 DTD allows again, into the build
# directory, and passes only when it is the committed header, byte for byte.
# Expects PYTHON, SCRIPT, OUT and COMMITTED.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${OUT} RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${result}):\n${error}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what ${SCRIPT} writes now (${OUT}): run the script and commit")
endif()
