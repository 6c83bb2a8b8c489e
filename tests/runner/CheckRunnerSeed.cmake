# Runs the headless runner on a file of a model that draws random numbers, with seeds, and
# checks that the seed decides the values: the same seed gives the same values, whether run
# once or as the last of several runs, and another seed other values.
#   RUNNER  the program     FILE  the parameter file     WORK  a folder for its output
file(MAKE_DIRECTORY ${WORK})
set(dumps "")
foreach(run "5;1" "5;3" "6;1")
  list(GET run 0 seed)
  list(GET run 1 repeat)
  set(dump ${WORK}/seed-runner-${seed}-${repeat}.tsv)
  file(REMOVE ${dump})
  execute_process(COMMAND ${RUNNER} ${FILE} --seed ${seed} --repeat ${repeat} --dump ${dump}
                  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0 OR NOT EXISTS ${dump})
    message(FATAL_ERROR "seed ${seed}, ${repeat} runs: status ${status}; stderr: ${err}")
  endif()
  file(READ ${dump} text)
  list(APPEND dumps "${text}")
endforeach()
list(GET dumps 0 five)
list(GET dumps 1 fiveAgain)
list(GET dumps 2 six)
if(NOT five STREQUAL fiveAgain)
  message(FATAL_ERROR "two runs seeded alike differ")
endif()
if(five STREQUAL six)
  message(FATAL_ERROR "runs seeded 5 and 6 give the same values: the seed does not reach the model")
endif()
