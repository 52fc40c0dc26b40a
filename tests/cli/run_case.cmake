# One end-to-end run of the built twostar-cli, the same on every system:
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DCASES=dir -DARGS="a;b" [-DSTDIN=file] [-DPIPE=ON] -DEXPECTED=file
#         -DOUT=file -P run_case.cmake
# runs PROGRAM ARGS in the folder CASES, with STDIN (a file there) as input and
# its standard output into a file (a pipe with PIPE), and passes when that output is
# byte for byte the file EXPECTED and its standard error is empty. The exit
# status is checked too, but a crash under Wine can exit 0, so the output decides.
if(NOT STDIN)
  set(STDIN empty.txt)  # what a program started from a console without input sees
endif()
if(PIPE)
  # Standard output into a pipe rather than a file.
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
    WORKING_DIRECTORY "${CASES}"
    INPUT_FILE "${CASES}/${STDIN}"
    OUTPUT_VARIABLE piped
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
  file(WRITE "${OUT}" "${piped}")
else()
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
    WORKING_DIRECTORY "${CASES}"
    INPUT_FILE "${CASES}/${STDIN}"
    OUTPUT_FILE "${OUT}"
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
endif()
file(READ "${OUT}" actual HEX)
file(READ "${CASES}/${EXPECTED}" expected HEX)
if(NOT actual STREQUAL expected)
  file(READ "${OUT}" text)
  message(FATAL_ERROR "standard output differs from ${EXPECTED}:\n${text}\n(hex ${actual})")
endif()
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "exit status ${status}, standard error: ${err}")
endif()
