# Puts the web page together as one file: the page's template with the policy,
# the stepper's minified style, markup and bundled script (the same files
# huffman-trace embeds), the page's bundled input script (with the exercises
# and trace check), the WebAssembly module's minified script and its binary,
# gzip-compressed and base64-encoded; the policy gets the hash of each inline
# script (cmake/script_hash.cmake). Run as a script:
#   cmake -DOUTPUT=huffman.html -DSOURCE=web -DSTEPPER_JS=stepper.js -DSTEPPER_CSS=stepper.min.css
#         -DINPUT_JS=input.js -DWASM_JS=huffman_wasm.min.js -DWASM_BINARY=huffman_wasm.wasm
#         -DGZIP=gzip -DBASE64=base64 -P web_page.cmake
cmake_minimum_required(VERSION 3.25)  # so that @...@ in the texts is left alone
include(${CMAKE_CURRENT_LIST_DIR}/script_hash.cmake)
file(READ ${SOURCE}/huffman_page.html page)
foreach(piece policy:web_policy.html markup:stepper.html)
  string(REPLACE ":" ";" piece "${piece}")
  list(GET piece 0 name)
  list(GET piece 1 file)
  file(READ ${SOURCE}/${file} text)
  # The markup's indentation and blank lines are left out of the page (it
  # has a size budget).
  string(REGEX REPLACE "\n[ \t]+" "\n" text "\n${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  string(REPLACE "@${name}@" "${text}" page "${page}")
endforeach()
file(READ ${STEPPER_CSS} style)
string(REPLACE "@css@" "${style}" page "${page}")
file(READ ${STEPPER_JS} stepper)
string(REPLACE "@stepper@" "${stepper}" page "${page}")
file(READ ${INPUT_JS} input)
string(REPLACE "@input@" "${input}" page "${page}")
file(READ ${WASM_JS} module)
string(REPLACE "@module@" "${module}" page "${page}")
execute_process(COMMAND ${GZIP} -9 -n -c ${WASM_BINARY} OUTPUT_FILE ${OUTPUT}.wasm.gz COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${BASE64} -w 0 ${OUTPUT}.wasm.gz OUTPUT_VARIABLE packed COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.wasm.gz)
string(REPLACE "@binary@" "${packed}" page "${page}")
# The policy allows the page's inline scripts by their hashes, and no other.
huffman_page_script_hashes("${page}" hashes)
string(REPLACE "@script-hashes@" "${hashes}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
