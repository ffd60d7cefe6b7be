# Runs the README's demo command, as written there, in a copy of the source
# where GoogleTest, Google Benchmark, libxml2 and libpng cannot be found, and
# checks the drawing it writes: the demo must build on a machine that has
# nothing but CMake and a compiler.
# Expects SOURCE_DIR, WORK_DIR, GENERATOR and CXX_COMPILER.
file(STRINGS ${SOURCE_DIR}/README.md lines REGEX "^cmake -S \\. .*svg_demo")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one demo command line in README.md, found ${count}: ${lines}")
endif()
set(command "${lines}")
if(NOT command MATCHES "^cmake -S \\. -B ([^ ]+) ")
  message(FATAL_ERROR "the demo command does not start with cmake -S . -B DIR: ${command}")
endif()
set(build_dir ${CMAKE_MATCH_1})

set(unfindable)
foreach(package GTest GMock benchmark LibXml2 PNG)
  string(APPEND unfindable " -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON")
endforeach()
string(REPLACE "cmake -S . -B ${build_dir} " "cmake -S . -B ${build_dir}${unfindable} " command "${command}")

# The whole source but its build trees, the git directory, the folder this
# test works in, and a drawing left by an earlier run in the source tree,
# which would hide one never written.
file(REMOVE_RECURSE ${WORK_DIR})
set(copy ${WORK_DIR}/source)
file(MAKE_DIRECTORY ${copy})
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry ${entries})
  string(FIND "${WORK_DIR}/" "${SOURCE_DIR}/${entry}/" holds_work_dir)
  if(entry STREQUAL ".git" OR entry STREQUAL "my_svg.svg" OR EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt
     OR holds_work_dir EQUAL 0)
    continue()
  endif()
  file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${copy})
endforeach()

# The same generator and compiler as the build that runs this test.
set(ENV{CMAKE_GENERATOR} "${GENERATOR}")
set(ENV{CXX} "${CXX_COMPILER}")
execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY ${copy} RESULT_VARIABLE result
  OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the demo command failed (${result}): ${command}\n${output}")
endif()

# No find_program of the tests' ran either: each leaves a cache entry.
file(STRINGS ${copy}/${build_dir}/CMakeCache.txt programs REGEX "^SVG_[A-Za-z0-9_]*:FILEPATH=")
if(programs)
  message(FATAL_ERROR "the demo build looked for programs it does not need: ${programs}")
endif()

if(NOT EXISTS ${copy}/my_svg.svg)
  message(FATAL_ERROR "the demo command wrote no my_svg.svg\n${output}")
endif()
file(READ ${copy}/my_svg.svg written HEX)
file(READ ${SOURCE_DIR}/tests/data/my_svg.svg expected HEX)
if(NOT written STREQUAL expected)
  file(READ ${copy}/my_svg.svg text)
  message(FATAL_ERROR "my_svg.svg differs from tests/data/my_svg.svg:\n${text}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
