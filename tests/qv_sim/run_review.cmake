# Runs qv-sim --review over the four high-school previous editions and checks
# what it recorded: the exit code, one JSON line and one PNG per step (both
# news pages of the four dates, thirteen steps of each edition), the count it
# prints, and what a few pages showed. The folders are removed.
#   -DQV_SIM=path -DWORK=dir -DSEED=n
include(${CMAKE_CURRENT_LIST_DIR}/shots.cmake)
qv_sim_shots(review --seed ${SEED} --review yosenkoukou:12,tikutaikai:0,ekidenkoukou,ekidenima)
if(NOT step_count EQUAL 60 OR NOT png_count EQUAL step_count OR NOT out MATCHES "{\"review_pages\":60}")
  message(FATAL_ERROR "${step_count} steps and ${png_count} pictures:\n${out}")
endif()
foreach(want
    "\"name\":\"news_1105_1\"[^\n]*\"text\":\"高校駅伝都道府県予選突破47校決定！！\""
    "\"name\":\"news_1205_1\"[^\n]*\"text\":\"高校駅伝地区大会選考出場11校決定！！\""
    "\"name\":\"news_0105_1\"[^\n]*\"text\":\"区間賞\""
    "\"name\":\"news_0325_2\"[^\n]*\"text\":\"↑↓で全体表示とあなたの高校の結果表示を切替\""
    "\"name\":\"yosenkoukou_12_page\"[^\n]*\"text\":\"1年[^\"]*予選\""
    "\"name\":\"yosenkoukou_12_right\"[^\n]*\"text\":\" 1区  0.1km地点"
    "\"name\":\"tikutaikai_0_runners\"[^\n]*\"x\":210,\"y\":170,\"text\":\"定点間個人\""
    "\"name\":\"ekidenkoukou_span_set\"[^\n]*区  1.0km地点～ 5.0km地点 距離4.0km\""
    "\"name\":\"ekidenkoukou_course\"[^\n]*\"text\":\"全7区間　合計"
    "\"name\":\"ekidenima_page\"[^\n]*\"text\":\"2年春の高校居間駅伝\""
    "\"name\":\"ekidenima_vtr\"[^\n]*SPACEキーでスタート")
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
