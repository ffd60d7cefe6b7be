# Checks that every build of drawing_and_numbers.cpp wrote the same drawing,
# byte for byte, as the first one.
# Expects DRAWINGS, the drawings' files, and BUILDS, how each was built, as
# lists of the same length separated by "|".
string(REPLACE "|" ";" drawings "${DRAWINGS}")
string(REPLACE "|" ";" builds "${BUILDS}")
list(GET drawings 0 first)
list(GET builds 0 first_build)
list(LENGTH drawings count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET drawings ${index} drawing)
  list(GET builds ${index} build)
  if(NOT EXISTS ${drawing})
    message(FATAL_ERROR "built with ${build}, no drawing was written: its test did not pass")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${drawing} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "built with ${build}, the drawing differs from the one of ${first_build}")
  endif()
endforeach()
message(STATUS "${count} builds with g++ and clang++ write the same drawing")
