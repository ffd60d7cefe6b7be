# Builds drawing_and_numbers.cpp with each compiler under each set of
# floating-point flags a consumer may use, runs every build (each checks the
# number form against "%g" itself) and checks that all of them wrote the same
# drawing, byte for byte, as the first compiler's plain build.
# Expects GXX and CLANGXX (paths, empty when not found), SOURCE_DIR and WORK_DIR.
foreach(name GXX CLANGXX)
  if(NOT ${name})
    message(FATAL_ERROR "${name} was not found: install it, the flags must be checked with it")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(source ${SOURCE_DIR}/tests/float_flags/drawing_and_numbers.cpp)
set(flag_sets
  "-O2"
  "-O2 -ffast-math"
  "-O3 -ffast-math -march=native"
  "-O3 -ffast-math -fno-finite-math-only -march=native"
  "-O2 -ffp-contract=fast -march=native"
  "-Ofast -march=native")
set(index 0)
foreach(compiler ${GXX} ${CLANGXX})
  foreach(flags ${flag_sets})
    separate_arguments(flag_list UNIX_COMMAND "${flags}")
    set(program ${WORK_DIR}/build${index})
    execute_process(COMMAND ${compiler} -std=c++17 ${flag_list} -I${SOURCE_DIR} -o ${program} ${source}
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${compiler} ${flags} does not compile:\n${output}")
    endif()
    execute_process(COMMAND ${program} ${WORK_DIR}/drawing${index}.svg
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "built with ${compiler} ${flags}:\n${output}")
    endif()
    if(index GREATER 0)
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/drawing0.svg ${WORK_DIR}/drawing${index}.svg
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "built with ${compiler} ${flags}, the drawing differs from the one of ${GXX} -O2")
      endif()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endforeach()
message(STATUS "${index} builds with g++ and clang++ agree with \"%g\" and write the same drawing")
