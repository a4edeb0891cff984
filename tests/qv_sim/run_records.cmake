# Runs qv-sim --visit-records over one simulated year and checks what it
# recorded: the exit code, one JSON line and one PNG per page, the number of
# pages it prints, and what a few pages showed. The folders are removed.
#   -DQV_SIM=path -DWORK=dir -DSEED=n
include(${CMAKE_CURRENT_LIST_DIR}/shots.cmake)
qv_sim_shots(records --seed ${SEED} --years 1 --visit-records)
if(step_count LESS 100 OR NOT png_count EQUAL step_count OR NOT out MATCHES "{\"records_pages\":${step_count}}")
  message(FATAL_ERROR "${step_count} steps and ${png_count} pictures:\n${out}")
endif()
foreach(want
    "\"name\":\"records\"[^\n]*\"text\":\"高校歴代1500mトップ10\""
    "\"name\":\"koukou_3_grade1\"[^\n]*\"text\":\"高校現役1500mbestトップ10\""
    "\"name\":\"koukou_21_down\"[^\n]*\"text\":\"2頁目\\(↑↓でページ変更\\)\""
    "\"name\":\"univ_13_stage10\"[^\n]*\"text\":\"正月駅伝　10区歴代10傑\""
    "\"name\":\"univ_13_back\"[^\n]*\"text\":\"正月駅伝チーム記録・区間記録、下段は一年生記録\""
    "\"name\":\"univ_22\"[^\n]*\"text\":\"40位\""
    "\"name\":\"runner_screen\"[^\n]*\"text\":\"年表表示\""
    "\"name\":\"records_again\"[^\n]*\"text\":\"大学現役5000mbestトップ10\""
    "\"name\":\"next\"[^\n]*\"text\":\"進む\\(ENTER\\)＞＞\"")
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
