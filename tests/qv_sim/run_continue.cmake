# A saved game continued with a damaged history file: one simulated year
# (saved at 5 April and again at the quit), the weather log cut inside a
# record, then `qv-sim --continue` plays three turns. The load must name the
# file on a message page, the run must go on, and the log must hold whole
# records again after the turns. The three turns end on the date of a meet,
# so the quit saves the game with its entry page open: continued once more,
# the game must come back and go on (the meet run, three turns later). Then
# the same on the date of the prefectural high-school relays, where the
# player's school must be entered before its relay is run.
#   -DQV_SIM=path -DWORK=dir -DSEED=n
include(${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake)
string(RANDOM LENGTH 10 tag)
set(dir ${base}/qv-sim-test-continue-${tag})

function(fail what)
  file(REMOVE_RECURSE ${dir})
  message(FATAL_ERROR "${what}")
endfunction()

execute_process(COMMAND ${QV_SIM} --dir ${dir} --seed ${SEED} --years 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the new game's year ended with ${rc}:\n${out}${err}")
endif()

set(log ${dir}/data/tenki/tenki.dat)
file(SIZE ${log} size)
math(EXPR cut "${size} - 7")
execute_process(COMMAND truncate -s ${cut} ${log} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("cannot cut ${log}")
endif()

execute_process(COMMAND ${QV_SIM} --continue --dir ${dir} --turns 3
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "continued:\n${out}${err}")
if(NOT rc EQUAL 0)
  fail("the continued run ended with ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "{\"message\":\"[^\n]*data/tenki/tenki\\.dat")
  fail("no message page named the cut weather log")
endif()
if(NOT out MATCHES "{\"loaded\":true,")
  fail("the save did not load")
endif()
file(SIZE ${log} after)
math(EXPR rest "${after} % 20")
if(NOT rest EQUAL 0 OR NOT after GREATER cut)
  fail("the weather log holds ${after} bytes after three turns (cut at ${cut}): not whole 20-byte records")
endif()

# The date a continued run loaded, as year*10000 + month*100 + day.
function(loaded_date out result)
  if(NOT out MATCHES "{\"loaded\":true,\"date\":\"([0-9]+)/([0-9]+)/([0-9]+)\"}")
    fail("the save did not load:\n${out}")
  endif()
  math(EXPR d "${CMAKE_MATCH_1} * 10000 + ${CMAKE_MATCH_2} * 100 + ${CMAKE_MATCH_3}")
  set(${result} ${d} PARENT_SCOPE)
endfunction()
loaded_date("${out}" first)

execute_process(COMMAND ${QV_SIM} --continue --dir ${dir} --turns 3
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "continued again:\n${out}${err}")
if(NOT rc EQUAL 0)
  fail("the game saved with an entry page open did not go on (${rc}):\n${out}${err}")
endif()
if(NOT err MATCHES "saved with an entry page open")
  fail("the first continued run did not end on a meet's entry page: the case is not tested")
endif()
loaded_date("${out}" second)
if(NOT second GREATER first)
  fail("the quit of the first continued run did not keep its turns (loaded ${first}, then ${second})")
endif()

# On to 25 October of year 2: the holiday stops on the prefectural high-school
# relays' date and the quit saves with an entry open, the player's runners not
# yet placed. Continued, the run plays the university meet of the date, then
# meets the player's relay entry refused as it stands: it enters the school's
# runners as the holiday's entry would and plays on.
string(REGEX MATCH "{\"loaded\":true,\"date\":\"([0-9]+)/([0-9]+)/([0-9]+)\"}" loaded "${out}")
math(EXPR saved_turn "(${CMAKE_MATCH_1} * 12 + ${CMAKE_MATCH_2} - 1) * 3 + ${CMAKE_MATCH_3} / 10 + 3")
math(EXPR to_relays "(2 * 12 + 10 - 1) * 3 + 2 - ${saved_turn}")
execute_process(COMMAND ${QV_SIM} --continue --dir ${dir} --turns ${to_relays}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the run to 25 October of year 2 ended with ${rc}:\n${out}${err}")
endif()
execute_process(COMMAND ${QV_SIM} --continue --dir ${dir} --turns 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "continued on the relays' date:\n${out}${err}")
if(NOT out MATCHES "{\"loaded\":true,\"date\":\"2/10/25\"}")
  fail("the run to the relays' date did not save on 25 October of year 2:\n${out}")
endif()
if(NOT err MATCHES "1区の選手が現在0名選択されています")
  fail("the player's relay entry was not met empty: the case is not tested")
endif()
if(NOT rc EQUAL 0)
  fail("the run did not go on past the player's relay entry (${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${dir})
