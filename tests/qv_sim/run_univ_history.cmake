# Runs qv-sim --visit-history with a shots folder over one simulated year:
# after the high-school pages, the history pages of the player's university
# (each race label with a left click, the relays with Shift + left and with a
# right click) are recorded. Checks the exit code, one JSON line and one PNG per
# page, the number of pages it prints and what a few pages showed.
#   -DQV_SIM=path -DWORK=dir -DSEED=n
include(${CMAKE_CURRENT_LIST_DIR}/shots.cmake)
qv_sim_shots(univ_history --seed ${SEED} --years 1 --visit-history)
# five summaries, three result lists (the New-Year one after Down and Up as well), three record books
if(NOT step_count EQUAL 13 OR NOT png_count EQUAL step_count OR NOT out MATCHES ",\"univ_history_pages\":${step_count},")
  message(FATAL_ERROR "${step_count} steps and ${png_count} pictures:\n${out}")
endif()
foreach(want
    "\"name\":\"summary_10\"[^\n]*(10月駅伝　[^\"]* 結果概要|前回大会は出場していません)"
    "\"name\":\"summary_111\"[^\n]*(11月駅伝予選　[^\"]* 結果概要\"[^\n]*8人合計|前回大会は出場していません)"
    "\"name\":\"summary_101\"[^\n]*(年正月駅伝予選　[^\"]* 結果概要\"[^\n]*上位10人合計|前回大会は出場していません)"
    "\"name\":\"results_11\"[^\n]*\"text\":\"区間賞\""
    "\"name\":\"results_1_down\"[^\n]*\"text\":\"前半区間\\(1～5区\\)成績\""
    "\"name\":\"results_1_up\"[^\n]*\"text\":\"区間賞\""
    "\"name\":\"records_1\"[^\n]*正月駅伝　[^\"]*の大学記録\"[^\n]*\"text\":\"10区\"")
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
