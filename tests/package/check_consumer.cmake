# Builds and runs the consumer project against the library, either installed
# into a fresh prefix (MODE install) or embedded with add_subdirectory (MODE subdirectory).
# Expects SOURCE_DIR, WORK_DIR, MODE and GENERATOR.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(consumer_args -S ${SOURCE_DIR}/tests/package/consumer -B ${WORK_DIR}/consumer -G ${GENERATOR})
if(MODE STREQUAL "install")
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/library -G ${GENERATOR}
      -DCMAKE_INSTALL_PREFIX=${WORK_DIR}/prefix -DSVG_WRITER_BUILD_TESTS=OFF -DSVG_WRITER_BUILD_DEMO=OFF
      -DSVG_WRITER_BUILD_BENCHMARKS=OFF -DSVG_WRITER_BUILD_EXAMPLES=OFF)
  run(${CMAKE_COMMAND} --install ${WORK_DIR}/library)
  if(NOT EXISTS ${WORK_DIR}/prefix/include/svg_writer/svg.hpp OR NOT EXISTS ${WORK_DIR}/prefix/include/svg_writer/detail/text_buffer.hpp)
    message(FATAL_ERROR "the headers were not installed")
  endif()
  list(APPEND consumer_args -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
else()
  list(APPEND consumer_args -DSVG_WRITER_SOURCE_DIR=${SOURCE_DIR})
endif()
run(${CMAKE_COMMAND} ${consumer_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer)
string(FIND "${output}" "<polyline points=\"0,10 20,0 \"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "unexpected consumer output:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
