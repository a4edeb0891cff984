# Saved games continued across dates whose pages a new game's holiday never
# shows; every continued run ends with the world check at its date.
#
# One simulated year (seed SEED), then `qv-sim --continue`: the holiday
# stopped on 5 August of year 2 meets the summer camp's days prompt;
# continued from that save, the camp is held as the holiday holds it (the
# player's runners go) and the holiday stops on 5 November; continued again,
# the November relay's entry, met empty, is made as the holiday's entry makes
# it and the relay is run (the world checked on 5 and 15 November, between
# the prefectural high-school qualifiers and the national meet); on to the
# New-Year relay of 5 January, its entry met empty and made with the usual
# placement, its calls, orders and start left as on the holiday. Then the
# save is cut short: the refused load is named on its message page, and no
# check judges the world it never loaded.
#
# One simulated year from the other start (seed THORNY_SEED), whose
# university runs the November qualifier of year 2: the holiday stopped on
# its date leaves the entry open; continued, the entry met empty is made as
# the holiday's entry makes it (the team of eight) and the qualifier is run.
#   -DQV_SIM=path -DWORK=dir -DSEED=n -DTHORNY_SEED=n
include(${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake)
string(RANDOM LENGTH 10 tag)
set(dir ${base}/qv-sim-test-continue-dates-${tag})

function(fail what)
  file(REMOVE_RECURSE ${dir})
  message(FATAL_ERROR "${what}")
endfunction()

function(new_game)
  execute_process(COMMAND ${QV_SIM} --dir ${dir} --years 1 ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("the new game's year (${ARGN}) ended with ${rc}:\n${out}${err}")
  endif()
endfunction()

# Continues the game for `turns` turns from the saved date `date`; its
# standard output and error are left in `out` and `err`.
function(continue_from date turns)
  execute_process(COMMAND ${QV_SIM} --continue --dir ${dir} --turns ${turns}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "continued from ${date} for ${turns} turns:\n${out}")
  if(NOT rc EQUAL 0)
    fail("the run continued from ${date} ended with ${rc}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "{\"loaded\":true,\"date\":\"${date}\"}")
    fail("the save did not load at ${date}:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# `err` names every text in order, or the test fails with `what`.
function(expect_pages what)
  foreach(text ${ARGN})
    string(FIND "${err}" "${text}" at)
    if(at LESS 0)
      fail("${what}: no page showed \"${text}\"\n${err}")
    endif()
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${err}" ${at} -1 err)
  endforeach()
endfunction()

new_game(--seed ${SEED})
continue_from(2/4/5 12)
expect_pages("the holiday did not stop on the summer camp's days prompt" "the summer camp's days at 2/8/5: ")

continue_from(2/8/5 9)
expect_pages("the summer camp was not played" "saved with an entry page open (2/8/5)")
if(NOT err MATCHES "[1-9][0-9]*人が(30|40)日間の合宿に参加することでよろしいでしょうか")
  fail("the summer camp was not held with the player's runners for the longest camp:\n${err}")
endif()

continue_from(2/11/5 1)
expect_pages("the November relay was not run with the holiday's entry"
  "1区の選手が現在0名選択されています" "11月駅伝直前順位予想" "2年11月11月駅伝")

continue_from(2/11/15 5)
continue_from(3/1/5 1)
expect_pages("the New-Year relay was not run with the usual placement"
  "1区の選手が現在0名選択されています" "区間配置完了しました！" "正月駅伝直前AI順位予想"
  "各区間の終盤に総監督の声掛けを依頼するかしないか" "2区以降の選手に指示をするかしないか"
  "1区の選手にスタート直後に飛び出すよう指示をするかしないか" "3年1月正月駅伝")

set(save ${dir}/save/save2.dat)
file(SIZE ${save} size)
math(EXPR cut "${size} - 1")
execute_process(COMMAND truncate -s ${cut} ${save} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("cannot cut ${save}")
endif()
execute_process(COMMAND ${QV_SIM} --continue --dir ${dir} --turns 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "continued with a cut save:\n${out}${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "{\"loaded\":false}")
  fail("the refused load did not end the run as asked (${rc}):\n${out}${err}")
endif()
if(NOT out MATCHES "{\"message\":\"[^\n]*save/save2\\.dat")
  fail("no message page named the cut save:\n${out}")
endif()
if("${out}${err}" MATCHES "invariant|last\\.dat")
  fail("a check judged the world the refused load never loaded:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${dir})

new_game(--seed ${THORNY_SEED} --thorny)
continue_from(2/4/5 7)
continue_from(2/6/15 1)
expect_pages("the November qualifier was not run with the holiday's team"
  "現在0名の選手が選択されています" "11月駅伝予選直前順位予想" "11月駅伝予選")
file(REMOVE_RECURSE ${dir})
