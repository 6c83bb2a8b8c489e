# Runs the headless runner on a parameter file wrapped in a compound file.
#   RUNNER  the runner      MAKER  make_compound      FILE  the bare parameter file
#   WORK    a folder        NAME   the case's name    ARGS  make_compound's options (a list)
#   EXPECT  "same": the wrapped file runs to exactly the dump of the bare one;
#           "refusal": status 2 and a message on standard error that matches MESSAGE.
set(wrapped ${WORK}/compound-${NAME}.kvtm)
set(bare_dump ${WORK}/compound-${NAME}-bare.tsv)
set(wrapped_dump ${WORK}/compound-${NAME}-wrapped.tsv)
file(REMOVE ${wrapped} ${bare_dump} ${wrapped_dump})
string(REPLACE " " ";" args "${ARGS}")
execute_process(COMMAND ${MAKER} ${FILE} ${wrapped} ${args} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_compound failed: ${status}")
endif()

execute_process(COMMAND ${RUNNER} ${wrapped} --dump ${wrapped_dump}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "refusal")
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR EXISTS ${wrapped_dump} OR NOT err MATCHES "${MESSAGE}")
    message(FATAL_ERROR "status ${status}, not 2, or not the message '${MESSAGE}'; stdout: ${out}; stderr: ${err}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the wrapped file: status ${status}; stderr: ${err}")
endif()
execute_process(COMMAND ${RUNNER} ${FILE} --dump ${bare_dump} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bare file: status ${status}; stderr: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${bare_dump} ${wrapped_dump} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the wrapped file ran to other values than the bare one: ${bare_dump} ${wrapped_dump}")
endif()
