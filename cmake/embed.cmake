# Writes a C++ source that holds files as string constants, so that a program
# carries them with no file beside it. Run as a script:
#   cmake -DOUTPUT=out.cpp -DHEADER=name.h -DNAMES="A|B" -DFILES="a.js|b.css" -P embed.cmake
# Each file becomes `extern const std::string_view NAME`, its bytes exactly.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" NAMES "${NAMES}")
string(REPLACE "|" ";" FILES "${FILES}")
set(content "// Generated from web/ at build time; do not edit.\n#include \"${HEADER}\"\n\n")
list(LENGTH NAMES count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET NAMES ${index} name)
  list(GET FILES ${index} file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(([^,]*,){16})" "\\1\n  " bytes "${bytes}")
  string(APPEND content "static const char ${name}Bytes[] = {\n  ${bytes}'\\0'};\n")
  string(APPEND content "extern const std::string_view ${name}(${name}Bytes, ${size});\n\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
