# Joins the page's script files into the one script a page inlines: in the
# order given, inside a single strict function scope, so that the files share
# their declarations with one another and none with the page; whole-line
# comments, indentation and blank lines are dropped. Run as a script:
#   cmake -DOUTPUT=stepper.js "-DFILES=a.js|b.js" -P join_script.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" FILES "${FILES}")
set(content "// The step-by-step page's script, joined from web/stepper/ at build time.\n'use strict';\n(function () {\n")
# The files' comments, indentation and blank lines are left out: the page
# carries only the code (the WebAssembly page has a size budget).
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  string(REGEX REPLACE "\n[ \t]+" "\n" text "\n${text}")
  string(REGEX REPLACE "\n//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  string(APPEND content "${text}\n")
endforeach()
string(APPEND content "})();\n")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
