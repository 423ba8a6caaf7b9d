# The step-by-step page's script and style, as both pages inline them:
# huffman-trace --html (steps/) and the WebAssembly page (web/). esbuild (the
# Debian package, one binary) bundles the ES modules of web/stepper/ from
# their entry, page.js, into one minified script, ${HUFFMAN_STEPPER_JS}, and
# the style, web/stepper.css and the files it imports, into one minified
# ${HUFFMAN_STEPPER_CSS}.
find_program(HUFFMAN_ESBUILD esbuild NO_CMAKE_FIND_ROOT_PATH)
if(NOT HUFFMAN_ESBUILD)
  message(FATAL_ERROR "esbuild was not found: it bundles the page's script and style (install the Debian package "
                      "esbuild, or set HUFFMAN_ESBUILD to its path)")
endif()

# Bundles the module ${entry} and every module it imports into ${output}: one
# strict IIFE (none of its names on the page's window), minified, identifiers
# too, and UTF-8 as written (the Chinese strings stay three bytes a
# character); HUFFMAN_VERSION is the program's version, for what the page
# writes (a practice's result). ${ARGN}: the files the bundle is made of, for
# the build to redo it when one changes.
function(huffman_bundle_script entry output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${HUFFMAN_ESBUILD} ${entry} --bundle --format=iife --minify --charset=utf8 "--banner:js='use strict';"
            "--define:HUFFMAN_VERSION=\"${PROJECT_VERSION}\"" --log-level=warning --outfile=${output}
    DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/web/package.json
    COMMENT "Bundling ${entry} with esbuild"
    VERBATIM)
endfunction()

file(GLOB_RECURSE HUFFMAN_STEPPER_SCRIPTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/stepper/*.js)
set(HUFFMAN_STEPPER_JS ${PROJECT_BINARY_DIR}/stepper.js)
huffman_bundle_script(${PROJECT_SOURCE_DIR}/web/stepper/page.js ${HUFFMAN_STEPPER_JS} ${HUFFMAN_STEPPER_SCRIPTS})
# The style's entry, web/stepper.css, imports the files of web/style/ in
# cascade order; they are bundled into the one minified style.
file(GLOB HUFFMAN_STEPPER_STYLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/style/*.css)
set(HUFFMAN_STEPPER_CSS ${PROJECT_BINARY_DIR}/stepper.min.css)
add_custom_command(
  OUTPUT ${HUFFMAN_STEPPER_CSS}
  COMMAND ${HUFFMAN_ESBUILD} ${PROJECT_SOURCE_DIR}/web/stepper.css --bundle --minify --charset=utf8 --log-level=warning
          --outfile=${HUFFMAN_STEPPER_CSS}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/stepper.css ${HUFFMAN_STEPPER_STYLES}
  COMMENT "Bundling and minifying the page's style with esbuild"
  VERBATIM)
add_custom_target(huffman_stepper_script DEPENDS ${HUFFMAN_STEPPER_JS} ${HUFFMAN_STEPPER_CSS})
