# Compiles one header on its own, the first and only one a consumer includes,
# with clang's widest warnings as errors in C++17; then checks that every file
# it pulled in there, but clang's own built-in headers (stddef.h and the like,
# of which g++ has its own), is pulled in by g++ in C++17 and by both compilers
# in C++20 and C++23 as well. The header's includes then declare for it in
# every one of those builds what they declared here, and the one compile
# stands for all of them; what a later standard no longer accepts, the
# all-headers program of that standard meets.
# Expects HEADER (svg_writer/NAME.hpp), CLANGXX and GXX (paths, empty when not
# found), FLAGS (one string, blank-separated), CLANG_RESOURCE_DIR, SOURCE_DIR
# and DEPENDENCIES (a file to write).
foreach(name CLANGXX GXX)
  if(NOT ${name})
    message(FATAL_ERROR "${name} was not found: install it, the headers must be checked with it")
  endif()
endforeach()
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(source ${SOURCE_DIR}/tests/strict_warnings/one_header.cpp)
set(header_flags -I${SOURCE_DIR} -DSVG_WRITER_HEADER=<${HEADER}>)

# The files that the compiler's dependency list names, as absolute paths
# without "..", as the list of out.
function(read_dependencies out text)
  string(REGEX REPLACE "^[^:]*:" "" text "${text}")
  string(REGEX REPLACE "[ \t\r\n\\\\]+" ";" files "${text}")
  set(result "")
  foreach(file ${files})
    if(file)
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${SOURCE_DIR} NORMALIZE)
      list(APPEND result ${file})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

file(REMOVE ${DEPENDENCIES})
execute_process(COMMAND ${CLANGXX} -std=c++17 ${flags} -Werror ${header_flags} -fsyntax-only -MD -MF ${DEPENDENCIES}
                        ${source}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} on its own, ${CLANGXX} -std=c++17 ${FLAGS}:\n${output}")
endif()
file(READ ${DEPENDENCIES} text)
read_dependencies(pulled_in "${text}")
set(own_headers ${pulled_in})
list(FILTER own_headers INCLUDE REGEX "^${CLANG_RESOURCE_DIR}/")
if(CLANG_RESOURCE_DIR)
  list(REMOVE_ITEM pulled_in ${own_headers})
endif()

set(failures "")
foreach(build "${CLANGXX};c++20" "${CLANGXX};c++2b" "${GXX};c++17" "${GXX};c++20" "${GXX};c++2b")
  list(GET build 0 compiler)
  list(GET build 1 standard)
  execute_process(COMMAND ${compiler} -std=${standard} ${header_flags} -M ${source}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${compiler} -std=${standard} cannot read ${HEADER}:\n${errors}")
  endif()
  read_dependencies(there "${text}")
  set(missing ${pulled_in})
  list(REMOVE_ITEM missing ${there})
  if(missing)
    list(JOIN missing "\n  " missing)
    string(APPEND failures "\nnot pulled in by ${compiler} -std=${standard}:\n  ${missing}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${HEADER} on its own was compiled with ${CLANGXX} -std=c++17 only, which no longer stands "
                      "for every build: compile the headers alone in each of them (tests/strict_warnings/CMakeLists.txt)"
                      "${failures}")
endif()
message(STATUS "${HEADER} compiles on its own, and its includes pull in as much with g++ and in C++20 and C++23")
