# The Content-Security-Policy source of an inline script: 'sha256-' and the
# base64 of the SHA-256 of the script element's text, byte for byte. Included
# by the scripts that write the pages' policies (page_policy.cmake and
# web_page.cmake), so that each policy allows the page's own scripts and no
# other inline script or handler.

# The base64 of the bytes spelt by ${hex} (two hex digits a byte) into ${out}.
function(huffman_hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(encoded "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR bytes "${digits} / 2")
    # The group's bytes as the high end of 24 bits; a short last group is
    # padded with zero bits, and its missing characters with '='.
    math(EXPR value "0x${group} << (8 * (3 - ${bytes}))")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 character)
      string(APPEND encoded "${character}")
    endforeach()
    if(bytes LESS 3)
      math(EXPR keep "${bytes} + 1")
      string(LENGTH "${encoded}" total)
      math(EXPR cut "${total} - 4 + ${keep}")
      string(SUBSTRING "${encoded}" 0 ${cut} encoded)
      math(EXPR padding "3 - ${bytes}")
      string(REPEAT "=" ${padding} pad)
      string(APPEND encoded "${pad}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${encoded}" PARENT_SCOPE)
endfunction()

# 'sha256-...' of the text ${script} into ${out}.
function(huffman_script_hash script out)
  string(SHA256 digest "${script}")
  huffman_hex_to_base64(${digest} encoded)
  set(${out} "'sha256-${encoded}'" PARENT_SCOPE)
endfunction()

# The hash sources of every executable inline script of the page ${page},
# space-separated, into ${out}: each <script> element written with no
# attribute (a data block has a type and is never run, so it needs none).
# A script's text ends at the first "</script" after it, as the HTML parser
# reads it.
function(huffman_page_script_hashes page out)
  set(sources "")
  set(rest "${page}")
  while(TRUE)
    string(FIND "${rest}" "<script>" start)
    if(start EQUAL -1)
      break()
    endif()
    math(EXPR start "${start} + 8")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "${rest}" "</script" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "a <script> element of the page is not closed")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} script)
    huffman_script_hash("${script}" source)
    list(APPEND sources "${source}")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endwhile()
  list(JOIN sources " " sources)
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()
