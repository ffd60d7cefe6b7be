# The headers as the repository's .clang-format writes them: clang-format
# must find nothing to change in any of them.
# Expects CLANG_FORMAT (the path, or empty when it was not found) and SOURCE_DIR.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found: install it, the headers' format is checked with it")
endif()
file(GLOB_RECURSE headers ${SOURCE_DIR}/svg_writer/*.hpp)
if(NOT headers)
  message(FATAL_ERROR "no header found in ${SOURCE_DIR}/svg_writer")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${headers}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "headers that clang-format would change (run clang-format -i on them):\n${output}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers are formatted as .clang-format says")
