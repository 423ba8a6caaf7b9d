# Writes the step-by-step page's policy with the hash of its one inline
# script: the policy's @script-hashes@ becomes 'sha256-...' of the bundled
# script, which huffman-trace --html writes as the whole text of its
# <script> element. Run as a script:
#   cmake -DPOLICY=web/policy.html -DSCRIPT=stepper.js -DOUTPUT=policy.html -P page_policy.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/script_hash.cmake)
file(READ ${POLICY} policy)
file(READ ${SCRIPT} script)
huffman_script_hash("${script}" hash)
string(REPLACE "@script-hashes@" "${hash}" policy "${policy}")
file(WRITE "${OUTPUT}.tmp" "${policy}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
