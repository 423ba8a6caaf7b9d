# Puts the web page together as one file: the page's template with the policy,
# the stepper's style, markup and joined script (the same files huffman-trace
# embeds), the page's input script and the WebAssembly module's script. Run as
# a script:
#   cmake -DOUTPUT=huffman.html -DSOURCE=web -DSTEPPER_JS=stepper.js -DWASM_JS=huffman_wasm.js -P web_page.cmake
cmake_minimum_required(VERSION 3.25)  # so that @...@ in the texts is left alone
file(READ ${SOURCE}/huffman_page.html page)
# The scripts' lines that hold only a comment are left out of this page (the
# sources keep them): they would cost it some 10 KB of its size.
function(drop_comment_lines var)
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
foreach(piece policy:web_policy.html css:stepper.css markup:stepper.html input:input.js)
  string(REPLACE ":" ";" piece "${piece}")
  list(GET piece 0 name)
  list(GET piece 1 file)
  file(READ ${SOURCE}/${file} text)
  if(name STREQUAL "input")
    drop_comment_lines(text)
  endif()
  string(REPLACE "@${name}@" "${text}" page "${page}")
endforeach()
file(READ ${STEPPER_JS} stepper)
drop_comment_lines(stepper)
string(REPLACE "@stepper@" "${stepper}" page "${page}")
file(READ ${WASM_JS} module)
string(REPLACE "@module@" "${module}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
