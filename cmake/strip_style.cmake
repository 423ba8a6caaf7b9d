# Writes the page's style without its comments, indentation and blank lines:
# both pages inline it, and the pages have size budgets. Run as a script:
#   cmake -DINPUT=stepper.css -DOUTPUT=stepper.min.css -P strip_style.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" text)
string(REGEX REPLACE "/[*]([^*]|[*]+[^*/])*[*]+/" "" text "${text}")
string(REGEX REPLACE "\n[ \t]+" "\n" text "\n${text}")
string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
string(REGEX REPLACE "\n\n+" "\n" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
