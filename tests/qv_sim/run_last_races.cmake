# Runs qv-sim --visit-last-races over one simulated year and checks what it
# recorded: the exit code, one PNG per step, the page count on the totals
# line, and what a few pages of each university race showed. The folders are
# removed.
#   -DQV_SIM=path -DWORK=dir -DSEED=n
include(${CMAKE_CURRENT_LIST_DIR}/shots.cmake)
qv_sim_shots(last_races --seed ${SEED} --years 1 --visit-last-races)
if(step_count LESS 70 OR NOT png_count EQUAL step_count OR NOT out MATCHES "\"last_race_pages\":${step_count}[,}]")
  message(FATAL_ERROR "${step_count} steps and ${png_count} pictures:\n${out}")
endif()
foreach(want
    "\"name\":\"ekiden10_page\"[^\n]*\"text\":\"1年10月駅伝\""
    "\"name\":\"ekiden10_shift_right\"[^\n]*\"text\":\" 1区  1.5km地点"
    "\"name\":\"ekiden10_span_set\"[^\n]*\"text\":\" 1区  1.0km地点～ 5.0km地点 距離4.0km\""
    "\"name\":\"ekiden10_summary\"[^\n]*\"text\":\"1年10月駅伝　[^\"]* 結果概要\""
    "\"name\":\"ekiden11_univs\"[^\n]*\"text\":\"大学名をクリックで概要表示\""
    "\"name\":\"ekiden01_results_down\""
    "\"name\":\"ekiden01_course\"[^\n]*\"text\":\"全10区間"
    "\"name\":\"ekiden01_vtr\"[^\n]*\"text\":\"戻る　　　　＞＞\"[^\n]*\"text\":\"2年正月駅伝\""
    "\"name\":\"yosen01_choice\"[^\n]*\"text\":\"全ての出場大学\""
    "\"name\":\"yosen01_page\"[^\n]*\"text\":\"2年正月の予選\""
    "\"name\":\"half03_course\"[^\n]*\"text\":\"学生ハーフマラソン大会です。"
    "\"name\":\"yosen11_down\"[^\n]*\"text\":\"あなたの大学　")
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
