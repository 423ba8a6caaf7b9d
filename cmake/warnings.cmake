# The project's warning set, kept in one place: every target of the project links
# huffman_warnings.
add_library(huffman_warnings INTERFACE)
target_compile_options(huffman_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
if(HUFFMAN_WARNINGS_AS_ERRORS)
  target_compile_options(huffman_warnings INTERFACE -Werror)
endif()
