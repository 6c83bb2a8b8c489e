# Runs the headless runner on a patch file and checks what it did.
#   RUNNER  the program     FILE  the parameter file     WORK  a folder for its output
#   EXPECT  "run": the default simple scheme to its 2500 openings, seeded twice alike;
#           "never": a channel that can never open; "trapped": a run that ends when the
#           channel can no longer open; "refusal": a file the program refuses.
set(dump ${WORK}/patch-runner-dump.tsv)
set(again ${WORK}/patch-runner-again.tsv)
file(REMOVE ${dump} ${again})
execute_process(COMMAND ${RUNNER} ${FILE} --seed 5 --repeat 2 --dump ${dump}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)

if(EXPECT STREQUAL "refusal")
  if(NOT status EQUAL 2 OR err STREQUAL "" OR NOT out STREQUAL "" OR EXISTS ${dump})
    message(FATAL_ERROR "status ${status}; stdout: ${out}; stderr: ${err}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}; stderr: ${err}")
endif()
set(number "[0-9.e+-]+")
if(NOT out MATCHES "^model=1 samples=([0-9]+) traces=2 ns_per_step=${number} openings=([0-9]+) mean_open=(${number}) mean_closed=(${number}) fraction_open=(${number}) elapsed=(${number})\n$")
  message(FATAL_ERROR "summary: ${out}")
endif()
set(samples ${CMAKE_MATCH_1})
set(openings ${CMAKE_MATCH_2})
set(meanOpen ${CMAKE_MATCH_3})
set(meanClosed ${CMAKE_MATCH_4})
set(fraction ${CMAKE_MATCH_5})

if(EXPECT STREQUAL "never")
  if(NOT openings EQUAL 0 OR NOT samples EQUAL 0 OR NOT err MATCHES "The channel never opened")
    message(FATAL_ERROR "summary: ${out}; stderr: ${err}")
  endif()
  return()
endif()
if(EXPECT STREQUAL "trapped")
  # Each opening ends in state 1 or, one time in eleven, in state 4, which has no exit.
  if(openings EQUAL 0 OR openings GREATER 1000)
    message(FATAL_ERROR "summary: ${out}")
  endif()
  math(EXPR expected "2 * ${openings}")
  if(NOT samples EQUAL expected)
    message(FATAL_ERROR "summary: ${out}")
  endif()
  return()
endif()

# The default simple scheme: 2500 openings of mean 1 / alpha = 1 ms and shut times of mean
# 1 / beta = 4 ms; with 2500 of each, 4.5 standard errors are 0.09 and 0.36 ms. Fraction
# open 0.2 within 0.02.
if(NOT openings EQUAL 2500 OR NOT samples EQUAL 5000)
  message(FATAL_ERROR "summary: ${out}")
endif()
if(meanOpen LESS 0.91 OR meanOpen GREATER 1.09 OR meanClosed LESS 3.64 OR meanClosed GREATER 4.36
   OR fraction LESS 0.18 OR fraction GREATER 0.22)
  message(FATAL_ERROR "statistics: ${out}")
endif()
file(STRINGS ${dump} lines)
list(LENGTH lines count)
list(GET lines 0 heading)
list(GET lines 1 first)
list(GET lines 2 second)
list(GET lines 5000 last)
if(NOT count EQUAL 5001 OR NOT heading STREQUAL "k\tlevel\tduration (ms)" OR NOT first MATCHES "^0\t0\t${number}$"
   OR NOT second MATCHES "^1\t1\t${number}$" OR NOT last MATCHES "^4999\t1\t${number}$")
  message(FATAL_ERROR "${count} lines: ${heading}; ${first}; ${second}; ${last}")
endif()
# The same seed gives the same run.
execute_process(COMMAND ${RUNNER} ${FILE} --seed 5 --dump ${again} RESULT_VARIABLE status OUTPUT_QUIET TIMEOUT 120)
file(READ ${dump} one)
file(READ ${again} two)
if(NOT status EQUAL 0 OR NOT one STREQUAL two)
  message(FATAL_ERROR "two runs seeded alike differ")
endif()
