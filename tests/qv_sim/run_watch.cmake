# Plays a university or high-school relay to its live view with qv-sim --watch
# and checks what it recorded: the exit code, one JSON line and one PNG per step of the key
# script, and what a few steps showed. The folders are removed afterwards.
#   -DQV_SIM=path -DWORK=dir -DSTEM=ekiden10 -DYEAR=n -DSEED=n [-DMODE=orders|ai|analysis|replay|analysis+replay]
include(${CMAKE_CURRENT_LIST_DIR}/shots.cmake)
string(REPLACE "+" ";" modes "${MODE}")
set(mode_flag)
foreach(m IN LISTS modes)
  list(APPEND mode_flag --${m})
  set(mode_${m} ON)
endforeach()
qv_sim_shots(watch --seed ${SEED} --watch ${STEM} --watch-year ${YEAR} ${mode_flag})
set(koukou OFF)
if(STEM MATCHES "^(yosenkoukou|tikutaikai|ekidenkoukou|ekidenima)$")
  set(koukou ON)
endif()
if(STEM STREQUAL "yosen01")
  # the qualifier starts paused at 0; near the finish the finished universities
  # show their totals, the strip its goal; the course page and the event end
  set(min_steps 7)
  set(wanted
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
if(koukou)
  # the high-school view: always 3D, paged lists, every school to the finish
  set(wanted
    "\"name\":\"start\"[^\n]*\"text\":\"SPACEキーでスタート\""
    "\"name\":\"3d_follow\"[^\n]*\"text\":\"現在順位\"[^\n]*\"text\":\"走者="
    "\"name\":\"3d_lap_times\"[^\n]*\"text\":\"区間順位表示へ\""
    "\"name\":\"3d_fixed_point\"[^\n]*カメラ＝定点（3区5.0km地点）"
    "\"name\":\"3d_fixed_point\"[^\n]*\"text\":\"定点通過順位\""
    "\"name\":\"3d_fixed_point_runners\"[^\n]*\"text\":\"定点個人順位\""
    "\"name\":\"entry_page\"[^\n]*1区\\([0-9.]+km\\)区間エントリー[^\n]*\"text\":\"1/[0-9]+頁\""
    "\"name\":\"entry_page_down\"[^\n]*\"text\":\"2/[0-9]+頁\""
    "\"name\":\"entry_page_next\"[^\n]*2区\\([0-9.]+km\\)区間エントリー"
    "\"name\":\"passing_order\"[^\n]*チーム通過順位・個人区間順位"
    "\"name\":\"3d_finish\"[^\n]*位でGOAL "
    "\"name\":\"course\"[^\n]*\"text\":\"全[0-9]+区間　合計"
    "\"name\":\"end_question\"[^\n]*本当にイベントを終了してよろしいですか？")
  if(out MATCHES "BackSpaceキーで2D/3D切替")
    message(FATAL_ERROR "the high-school view offers the course strip:\n${out}")
  endif()
elseif(NOT STEM STREQUAL "yosen01")
  set(wanted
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
# the pre-race predictions met on the way: the October relay's, and the qualifier's
if(STEM STREQUAL "yosen01")
  list(APPEND wanted
    "\"name\":\"prediction\"[^\n]*\"text\":\"10月駅伝直前順位予想！！\""
    "\"name\":\"prediction\"[^\n]*\"text\":\"正月駅伝予選直前順位予想！！\"[^\n]*\"text\":\"通過10位 ")
elseif(STEM STREQUAL "ekiden10")
  list(APPEND wanted "\"name\":\"prediction\"[^\n]*\"text\":\"10月駅伝直前順位予想！！\"[^\n]*\"text\":\"区間賞予想\"")
endif()
# from the second edition on, the record lines and the page's records (the
# spring meet of year 2 is its first edition)
if(STEM STREQUAL "ekidenima" AND YEAR EQUAL 2)
  if(out MATCHES "と大会記録|と区間記録")
    message(FATAL_ERROR "record lines in the first spring meet:\n${out}")
  endif()
elseif(YEAR GREATER 1)
  list(APPEND wanted
    "\"name\":\"3d_follow\"[^\n]*秒=[^\"]*と大会記録\\(1年に記録"
    "\"name\":\"3d_follow\"[^\n]*秒=[^\"]*と区間記録\\(1年に記録"
    "\"name\":\"passing_order\"[^\n]*\"text\":\"大会記録 ")
endif()
# the New-Year relay coached: the pages on the way and the orders check page
if(MODE STREQUAL "orders")
  set(wanted
    "\"name\":\"entry_placed\"[^\n]*\"text\":\"10区\""
    "\"name\":\"forecast_stages\"[^\n]*1区\\([0-9.]+km\\)終了時点予想"
    "\"name\":\"call_page\"[^\n]*\"text\":\"依頼する\""
    "\"name\":\"orders_page\"[^\n]*\"text\":\"発動条件→\"[^\n]*\"text\":\"発動条件→\""
    "\"name\":\"start_dash_page\"[^\n]*\"text\":\"スタート直後に飛び出せ！！\""
    "\"name\":\"call_effect\"[^\n]*\"text\":\"ここで勝負！\""
    "\"name\":\"finish\"[^\n]*\"text\":\"指示内容確認へ\""
    "\"name\":\"orders_check\"[^\n]*「スタート直後に飛び出せ」の指示あり"
    "\"name\":\"orders_check\"[^\n]*\"text\":\"→発動")
elseif(MODE STREQUAL "ai")
  set(wanted
    "\"name\":\"ai_assignment\"[^\n]*\"text\":\"AIに区間配置を任せる\""
    "\"name\":\"ai_done\"[^\n]*の順で検討する配置が最速になりました"
    "\"name\":\"forecast\"[^\n]*\"text\":\"区間別順位推移表示へ\""
    "\"name\":\"forecast_stages\"[^\n]*1区\\([0-9.]+km\\)終了時点予想"
    "\"name\":\"forecast_stages_next\"[^\n]*2区\\([0-9.]+km\\)終了時点予想"
    "\"name\":\"orders_check\"[^\n]*の指示内容一覧")
elseif(mode_analysis)
  # the analysis at view time 0 and after the finish, scrolled to its last
  # columns; both speed graphs, the legend and the rank graph
  list(APPEND wanted
    "\"name\":\"analysis_unavailable\"[^\n]*分析画面は全員が走り終わった区間でないと表示できません"
    "\"name\":\"analysis\"[^\n]*\"text\":\"1区\\([0-9.]+km\\) タイム分析\"[^\n]*\"text\":\"所属大学\""
    "\"name\":\"analysis_last_stage\"[^\n]*\"text\":\"[0-9]+区\\([0-9.]+km\\) タイム分析\""
    "\"name\":\"analysis_scrolled\"[^\n]*\"x\":360,\"y\":125,\"text\":\"長距粘り\"[^\n]*\"x\":460,\"y\":125,\"text\":\"計算test\"[^\n]*\"x\":560,\"y\":125,\"text\":\"補正値計\""
    "\"name\":\"speed_graph\"[^\n]*スピード推移グラフ　[^\n]*\"text\":\"平均速度 "
    "\"name\":\"speed_graph_compare\"[^\n]*\"text\":\"比較選手 "
    "\"name\":\"legend\"[^\n]*\"text\":\"タイム分析画面の用語説明\""
    "\"name\":\"rank_graph\"[^\n]*\"text\":\"順位推移グラフ　[^\"]*大学\"[^\n]*\"text\":\"現在順位 ")
endif()
# the previous edition replayed from 前回大会: the same script without the event
# end and without record lines; reopened where it stood, afresh after its page
if(mode_replay)
  list(APPEND wanted
    "\"name\":\"replay_start\",[^\n]*\"replay_time\":0.000000,[^\n]*\"text\":\"戻る　　　　＞＞\"[^\n]*\"text\":\"SPACEキーでスタート\""
    "\"name\":\"replay_3d_follow\"[^\n]*\"text\":\"現在順位\"[^\n]*\"text\":\"走者="
    "\"name\":\"replay_3d_fixed_point\"[^\n]*カメラ＝定点（2区5.0km地点）"
    "\"name\":\"replay_entry_page\"[^\n]*2区\\([0-9.]+km\\)区間エントリー"
    "\"name\":\"replay_entry_page_next\"[^\n]*3区\\([0-9.]+km\\)区間エントリー"
    # the passing order opened on a stage the last team has reached: its lists
    "\"name\":\"replay_passing_order\"[^\n]*チーム通過順位・個人区間順位[^\n]*\"x\":502,\"y\":150,\"text\":\" 1位\""
    "\"name\":\"replay_strip\"[^\n]*区終点"
    "\"name\":\"replay_course\"[^\n]*\"text\":\"全[0-9]+区間　合計"
    "\"name\":\"replay_fresh\",[^\n]*\"replay_time\":0.000000,[^\n]*\"text\":\"SPACEキーでスタート\"")
  foreach(unwanted "\"name\":\"replay_[^\n]*と大会記録" "\"name\":\"replay_[^\n]*本当にイベントを終了"
                   "\"name\":\"replay_passing_order\"[^\n]*\"text\":\"大会記録 "
                   "\"name\":\"replay_passing_order\"[^\n]*まだ最後尾がたどり着いていない区間です")
    if(out MATCHES "${unwanted}")
      message(FATAL_ERROR "a replay step matches ${unwanted}:\n${out}")
    endif()
  endforeach()
  # with the analysis, the replay's own B and G
  if(mode_analysis)
    list(APPEND wanted
      "\"name\":\"replay_analysis_unavailable\"[^\n]*分析画面は全員が走り終わった区間でないと表示できません"
      "\"name\":\"replay_speed_graph\"[^\n]*スピード推移グラフ　"
      "\"name\":\"replay_rank_graph\"[^\n]*\"text\":\"順位推移グラフ　[^\"]*大学\"")
  endif()
  # reopened at the time the script left it, not at 0
  string(REGEX MATCH "\"name\":\"replay_course\",[^\n]*\"replay_time\":([0-9.]+)," left "${out}")
  set(left_at ${CMAKE_MATCH_1})
  string(REGEX MATCH "\"name\":\"replay_reopened\",[^\n]*\"replay_time\":([0-9.]+)," reopened "${out}")
  if(NOT left_at OR NOT CMAKE_MATCH_1 STREQUAL left_at OR left_at STREQUAL "0.000000")
    message(FATAL_ERROR "reopened at ${CMAKE_MATCH_1}, left at ${left_at}:\n${out}")
  endif()
endif()
foreach(want IN LISTS wanted)
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no step matches ${want}:\n${out}")
  endif()
endforeach()
