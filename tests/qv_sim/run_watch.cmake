# Plays a university relay to its live view with qv-sim --watch and checks what
# it recorded: the exit code, one JSON line and one PNG per step of the key
# script, and what a few steps showed. The folders are removed afterwards.
#   -DQV_SIM=path -DWORK=dir -DSTEM=ekiden10 -DYEAR=n -DSEED=n
string(RANDOM LENGTH 10 tag)
set(dir ${WORK}/qv-sim-watch-${tag})
set(shots ${WORK}/qv-sim-watch-${tag}-shots)
execute_process(
  COMMAND ${QV_SIM} --dir ${dir} --seed ${SEED} --watch ${STEM} --watch-year ${YEAR} --shots ${shots}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${dir})
file(GLOB pngs ${shots}/*.png)
file(REMOVE_RECURSE ${shots})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qv-sim --watch ended with ${rc}:\n${err}")
endif()
string(REGEX MATCHALL "{\"step\":[0-9]+," steps "${out}")
list(LENGTH steps step_count)
list(LENGTH pngs png_count)
if(STEM STREQUAL "yosen01")
  # the qualifier starts paused at 0; near the finish the finished universities
  # show their totals, the strip its goal; the course page and the event end
  set(min_steps 7)
  set(wants
    "\"name\":\"start\"[^\n]*\"text\":\"SPACEキーでスタート\""
    "\"name\":\"finishing\"[^\n]*\"text\":\"ゴール\""
    "\"name\":\"finishing\"[^\n]*\"x\":280,\"y\":[0-9]+,\"text\":\"[0-9][0-9]時間[0-9][0-9]分[0-9][0-9]秒\""
    "\"name\":\"course\"[^\n]*\"text\":\"全[0-9]+区間　合計"
    "\"name\":\"end_question\"[^\n]*本当にイベントを終了してよろしいですか？")
else()
  set(min_steps 10)
endif()
if(step_count LESS min_steps OR NOT png_count EQUAL step_count)
  message(FATAL_ERROR "${step_count} steps and ${png_count} pictures:\n${out}")
endif()
# the view starts paused at 0 with its lists; the lap times, the fixed point's two
# lists, both pages, the strip's stage ends and the course page's heading
if(NOT STEM STREQUAL "yosen01")
  set(wants
    "\"name\":\"start\"[^\n]*\"text\":\"SPACEキーでスタート\""
    "\"name\":\"strip\"[^\n]*区終点"
    "\"name\":\"3d_fixed_point\"[^\n]*カメラ＝定点（2区5.0km地点）"
    "\"name\":\"course\"[^\n]*\"text\":\"全[0-9]+区間　合計"
    "\"name\":\"3d_follow\"[^\n]*\"text\":\"現在順位\"[^\n]*\"text\":\"走者="
    "\"name\":\"3d_lap_times\"[^\n]*\"text\":\"区間順位表示へ\""
    "\"name\":\"3d_fixed_point\"[^\n]*\"text\":\"定点通過順位\""
    "\"name\":\"3d_fixed_point_runners\"[^\n]*\"text\":\"定点個人順位\""
    "\"name\":\"entry_page\"[^\n]*1区\\([0-9.]+km\\)区間エントリー"
    "\"name\":\"entry_page_next\"[^\n]*2区\\([0-9.]+km\\)区間エントリー"
    "\"name\":\"passing_order\"[^\n]*チーム通過順位・個人区間順位"
    "\"name\":\"end_question\"[^\n]*本当にイベントを終了してよろしいですか？")
endif()
foreach(want IN LISTS wants)
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
