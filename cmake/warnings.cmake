# The project's warning set, kept in one place and chosen per compiler: every
# target of the project links huffman_warnings.
add_library(huffman_warnings INTERFACE)
if(MSVC)
  target_compile_options(huffman_warnings INTERFACE /W4 /permissive- /utf-8)
  if(HUFFMAN_WARNINGS_AS_ERRORS)
    target_compile_options(huffman_warnings INTERFACE /WX)
  endif()
else()
  target_compile_options(huffman_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
  if(HUFFMAN_WARNINGS_AS_ERRORS)
    target_compile_options(huffman_warnings INTERFACE -Werror)
  endif()
endif()
