# The step-by-step page's script: the one list of its files, in the order they
# are joined, and the rule that joins them into ${HUFFMAN_STEPPER_JS}. Both
# pages inline that file, and the style stripped into ${HUFFMAN_STEPPER_CSS}:
# huffman-trace --html (steps/) and the WebAssembly page (web/). A new file of the page's script is added here and nowhere else.
# Each file may use what the files before it declare; page.js, last, starts
# the page.
set(HUFFMAN_STEPPER_SCRIPTS
  strings.js       # every word the page shows, in both languages
  base.js          # element lookup and markup escaping
  model.js         # the record, the page's state, what steps derive from it
  micro.js         # every step unfolded into its micro-steps
  sentences.js     # the sentence on what a step or a micro-step did
  pseudocode.js    # the pseudocode and its lit line
  drawing.js       # the sizes and SVG plumbing the drawings share
  heap_view.js     # the heap as a tree
  array_view.js    # the heap as an array
  forest_layout.js # where the forest's nodes stand, and the finished tree's
  forest_view.js   # the forest's drawing, and the finished tree with its bits
  codes_view.js    # the code table and the weighted path length
  text_view.js     # a text: symbols on the nodes, the text with codes, totals, decoding
  export.js        # the SVG download and the printout of every step
  controls.js      # buttons, keys, slider, play, fragment
  zoom.js          # zoom and pan on the drawings: wheel, pinch, drag, keys, fit
  practice.js      # practice: the learner decides each move of a sift, graded
  page.js)         # showing a step or a record, the public hook, the start
list(TRANSFORM HUFFMAN_STEPPER_SCRIPTS PREPEND ${PROJECT_SOURCE_DIR}/web/stepper/)
set(HUFFMAN_STEPPER_JS ${PROJECT_BINARY_DIR}/stepper.js)
list(JOIN HUFFMAN_STEPPER_SCRIPTS "|" _stepper_files_arg)
add_custom_command(
  OUTPUT ${HUFFMAN_STEPPER_JS}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${HUFFMAN_STEPPER_JS} "-DFILES=${_stepper_files_arg}"
          -P ${PROJECT_SOURCE_DIR}/cmake/join_script.cmake
  DEPENDS ${HUFFMAN_STEPPER_SCRIPTS} ${PROJECT_SOURCE_DIR}/cmake/join_script.cmake
  COMMENT "Joining the page's script from web/stepper/"
  VERBATIM)
# The page's style, stripped of its comments and indentation, for both pages.
set(HUFFMAN_STEPPER_CSS ${PROJECT_BINARY_DIR}/stepper.min.css)
add_custom_command(
  OUTPUT ${HUFFMAN_STEPPER_CSS}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/web/stepper.css -DOUTPUT=${HUFFMAN_STEPPER_CSS}
          -P ${PROJECT_SOURCE_DIR}/cmake/strip_style.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/web/stepper.css ${PROJECT_SOURCE_DIR}/cmake/strip_style.cmake
  COMMENT "Stripping the page's style"
  VERBATIM)
add_custom_target(huffman_stepper_script DEPENDS ${HUFFMAN_STEPPER_JS} ${HUFFMAN_STEPPER_CSS})
