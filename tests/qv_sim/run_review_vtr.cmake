# Runs qv-sim --review with --vtr over the spring meet and region 0's meet and
# checks what it recorded: the exit code, one JSON line and one PNG per step
# (both news pages of the four dates, the page's thirteen steps and the
# replay's fourteen of each edition), the count it prints, and what the
# replay's pages showed. The folders are removed.
#   -DQV_SIM=path -DWORK=dir -DSEED=n
include(${CMAKE_CURRENT_LIST_DIR}/shots.cmake)
qv_sim_shots(review-vtr --seed ${SEED} --review ekidenima,tikutaikai:0 --vtr)
if(NOT step_count EQUAL 62 OR NOT png_count EQUAL step_count OR NOT out MATCHES "{\"review_pages\":62}")
  message(FATAL_ERROR "${step_count} steps and ${png_count} pictures:\n${out}")
endif()
foreach(want
    "\"name\":\"ekidenima_vtr_start\"[^\n]*\"text\":\"経過時間：00時間00分00秒\"[^\n]*SPACEキーでスタート"
    "\"name\":\"ekidenima_vtr_hour\"[^\n]*\"text\":\"経過時間：01時間"
    "\"name\":\"ekidenima_vtr_lap_times\"[^\n]*\"text\":\"区間順位表示へ\""
    "\"name\":\"ekidenima_vtr_fixed_point\"[^\n]*\"text\":\"カメラ＝定点（3区5.0km地点）\""
    "\"name\":\"ekidenima_vtr_fixed_point_runners\"[^\n]*\"text\":\"定点個人順位\""
    "\"name\":\"ekidenima_vtr_entry_page\"[^\n]*区間エントリー[^\n]*\"text\":\"1/8頁\""
    "\"name\":\"ekidenima_vtr_entry_page_down\"[^\n]*\"text\":\"2/8頁\""
    "\"name\":\"ekidenima_vtr_passing_order\"[^\n]*チーム通過順位・個人区間順位"
    "\"name\":\"ekidenima_vtr_finish\"[^\n]*位でGOAL "
    "\"name\":\"ekidenima_vtr_left\"[^\n]*\"text\":\"高校名をクリックで概要表示\""
    "\"name\":\"ekidenima_vtr_resumed\"[^\n]*\"text\":\"↑↓で再生速度調整"
    "\"name\":\"ekidenima_vtr_restarted\"[^\n]*\"text\":\"経過時間：00時間00分00秒\"[^\n]*SPACEキーでスタート"
    "\"name\":\"tikutaikai_0_vtr_start\"[^\n]*地区大会\""
    "\"name\":\"tikutaikai_0_vtr_restarted\"[^\n]*SPACEキーでスタート")
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
if(out MATCHES "本当にイベントを終了してよろしいですか？")
  message(FATAL_ERROR "a replay asked the end question:\n${out}")
endif()
