# Compiles the library as a consumer with strict warnings as errors would:
# every header on its own, then all of them together with every template
# instantiated, optimised so that the warnings of the optimiser show too, and
# once more without exceptions.
# Expects COMPILER (the path, or empty when it was not found), COMPILER_NAME,
# STANDARD, FLAGS (one string, blank-separated), SOURCE_DIR and WORK_DIR.
if(NOT COMPILER)
  message(FATAL_ERROR "${COMPILER_NAME} was not found: install it, these warnings must be checked with it")
endif()
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(base ${COMPILER} -std=${STANDARD} ${flags} -Werror -I${SOURCE_DIR})
set(here ${SOURCE_DIR}/tests/strict_warnings)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# A check whose flags were lost on the way would pass whatever the headers
# hold: a shadowed member must fail the compile.
file(WRITE ${WORK_DIR}/probe.cpp "struct Probe { int value = 0; void set(int value) { this->value = value; } };\n")
execute_process(COMMAND ${base} -fsyntax-only ${WORK_DIR}/probe.cpp RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "a shadowed member compiled without error: the flags did not reach ${COMPILER}")
endif()

file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/svg_writer/*.hpp)
if(NOT headers)
  message(FATAL_ERROR "no header found in ${SOURCE_DIR}/svg_writer")
endif()
set(failures "")
foreach(header ${headers})
  execute_process(COMMAND ${base} -fsyntax-only -DSVG_WRITER_HEADER=<${header}> ${here}/one_header.cpp
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(APPEND failures "\n${header} on its own:\n${output}")
  endif()
endforeach()
execute_process(COMMAND ${base} -O2 -c -o ${WORK_DIR}/all_headers.o ${here}/all_headers.cpp
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  string(APPEND failures "\nall headers, every template used:\n${output}")
endif()
# So is the POSIX form of the file layer, which Linux builds leave out.
execute_process(COMMAND ${base} -O2 -DSVG_WRITER_NO_LINUX_EXTENSIONS -c -o ${WORK_DIR}/all_headers_posix.o
  ${here}/all_headers.cpp RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  string(APPEND failures "\nall headers in the POSIX form, without Linux's extensions:\n${output}")
endif()
# The code for builds without exceptions is another branch, warned about only there.
execute_process(COMMAND ${base} -fno-exceptions -fno-rtti -fsyntax-only ${here}/all_headers.cpp
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  string(APPEND failures "\nall headers, without exceptions and run-time type information:\n${output}")
endif()
if(failures)
  message(FATAL_ERROR "${COMPILER} -std=${STANDARD} ${FLAGS}${failures}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers alone and all together compile cleanly with ${COMPILER} -std=${STANDARD}")
