# The strict_warnings tests compile each header on its own with clang in C++17
# only. That stands for g++ and for C++20 and C++23 as long as every file a
# header pulls in there, but clang's own built-in headers (stddef.h and the
# like, of which g++ has its own), is pulled in by g++ in C++17 and by both
# compilers in C++20 and C++23 too: the header's includes then declare as much
# for it in each of those builds, and what a later standard no longer accepts
# the all-headers program of that standard meets. This checks it, header by
# header; .ci/run runs it, as it holds or fails with the compilers installed
# rather than with the headers' text.
#   cmake -DSOURCE_DIR=. -P tests/strict_warnings/includes_stand_for_every_build.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "give -DSOURCE_DIR=the source tree")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
find_program(CLANGXX clang++)
find_program(GXX g++)
foreach(name CLANGXX GXX)
  if(NOT ${name})
    message(FATAL_ERROR "${name} was not found: install it, the headers must be checked with it")
  endif()
endforeach()
execute_process(COMMAND ${CLANGXX} -print-resource-dir OUTPUT_VARIABLE clang_resource_dir
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/svg_writer/*.hpp)
if(NOT headers)
  message(FATAL_ERROR "no header found in ${SOURCE_DIR}/svg_writer")
endif()

# The files that compiler pulls in for header under standard, as absolute
# paths without "..", as the list of out.
function(pulled_in out compiler standard header)
  execute_process(COMMAND ${compiler} -std=${standard} -I${SOURCE_DIR} -DSVG_WRITER_HEADER=<${header}> -M
                          ${SOURCE_DIR}/tests/strict_warnings/one_header.cpp
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${compiler} -std=${standard} cannot read ${header}:\n${errors}")
  endif()
  # "one_header.o: file file \" and so on: a list of files, each made
  # absolute and rid of "dir/.." as many times as it is nested.
  string(REGEX REPLACE "^[^:]*:" "" text "${text}")
  string(REGEX REPLACE "[ \t\r\n\\\\]+" ";" files "${text}")
  list(REMOVE_ITEM files "")
  set(previous "")
  while(NOT files STREQUAL previous)
    set(previous "${files}")
    list(TRANSFORM files REPLACE "/[^/;.][^/;]*/\\.\\./" "/")
  endwhile()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(header ${headers})
  pulled_in(reference ${CLANGXX} c++17 ${header})
  list(FILTER reference EXCLUDE REGEX "^${clang_resource_dir}/")
  foreach(build "${CLANGXX};c++20" "${CLANGXX};c++2b" "${GXX};c++17" "${GXX};c++20" "${GXX};c++2b")
    list(GET build 0 compiler)
    list(GET build 1 standard)
    pulled_in(there ${compiler} ${standard} ${header})
    set(missing ${reference})
    list(REMOVE_ITEM missing ${there})
    if(missing)
      list(JOIN missing "\n  " missing)
      string(APPEND failures "\n${header}: pulled in by ${CLANGXX} -std=c++17 but not by ${compiler} "
                             "-std=${standard}:\n  ${missing}")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "the headers on their own are compiled with clang in C++17 only, which no longer stands "
                      "for every build: compile them alone in each (tests/strict_warnings/CMakeLists.txt)${failures}")
endif()
list(LENGTH headers count)
message(STATUS "what each of the ${count} headers pulls in with clang in C++17 it pulls in with g++ and clang "
               "in C++17, C++20 and C++23")
