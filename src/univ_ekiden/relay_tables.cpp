// The relay descriptors, the race tables of the university relays and the
// stage-entry accessors.
#include <cstdio>
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay_view.h"

namespace {
// Stage 0 has no start order; from the second stage on, the New-Year start order is applied on the
// stage's first row.
void newyear_stage_first_row(int k) {
  if (k >= 1) ekiden01_stage_start_order(k);
}
// The hook table of the New-Year relay, the only descriptor here with steps. It is listed in the
// field order prerace, stage_first_row, order_effects, start_pack, order_fired, stopped.
const univ_relay_steps newyear_steps = {ekiden01_prerace,      newyear_stage_first_row, ekiden01_order_effects,
                                        ekiden01_start_pack,   ekiden01_order_fired,    ekiden01_stopped};
}  // namespace

// 10 teams over 6 stages make 60 compact runners. There are no steps, no seed places and no new
// targets, and absent teams keep NO_RACE_TIME_F as their total.
const univ_relay_desc relay_ekiden10 = {
    .stem = "ekiden10",
    .kind = URACE_EKIDEN10,
    .race_code = 10,
    .teams = 10,
    .stages = 6,
    .compact_runners = 60,
    .flag = &univ_rec::in_ekiden10,
    .absent_total = NO_RACE_TIME_F,
    .first_stage_window = 7.0,
    .fatigue_added = 25,
    .seed_places = 0,
    .new_targets = 0,
    .half_lines = 0,
    .fame_path = "data/meisei/ekiden10.txt",
    .fame_fail = "data/meisei/ekiden10.txtの読み込みに失敗",
    .heading = "大学 10月駅伝  (%s %s)",
    .runner_line = "10月駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位",
    .list_title = "%d年10月駅伝",
    .panel_title = "大学　10月駅伝",
    .slope_fail = "data/hyoukousa/ekiden10/%02d.txtの読み込みに失敗",
    .list_button_x = 435,
    .steps = nullptr,
    .view_title = "%d年%d月10月駅伝",
    .last_view_title = "%d年10月駅伝",
    .view_month = 10,
    .view_records_from_year = 2,
    .playback = &playback_ekiden10,
    .view_overlays = nullptr,
};

// 15 teams over 8 stages make 120 compact runners; the first 8 places are seed places.
const univ_relay_desc relay_ekiden11 = {
    .stem = "ekiden11",
    .kind = URACE_EKIDEN11,
    .race_code = 11,
    .teams = 15,
    .stages = 8,
    .compact_runners = 120,
    .flag = &univ_rec::in_ekiden11,
    .absent_total = NO_RACE_TIME_F,
    .first_stage_window = 7.0,
    .fatigue_added = 25,
    .seed_places = 8,
    .new_targets = 0,
    .half_lines = 0,
    .fame_path = "data/meisei/ekiden11.txt",
    .fame_fail = "data/meisei/ekiden11.txtの読み込みに失敗",
    .heading = "大学 11月駅伝  (%s %s)",
    .runner_line = "11月駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位",
    .list_title = "%d年11月駅伝",
    .panel_title = "大学　11月駅伝",
    .slope_fail = "data/hyoukousa/ekiden11/%02d.txtの読み込みに失敗",
    .list_button_x = 435,
    .steps = nullptr,
    .view_title = "%d年%d月11月駅伝",
    .last_view_title = "%d年11月駅伝",
    .view_month = 11,
    .view_records_from_year = 2,
    .playback = &playback_ekiden11,
    .view_overlays = nullptr,
};

// 20 teams over 10 stages make 200 compact runners. Unlike the other two relays, absent teams get
// NOT_RUNNING_KEY, the first-stage window is 3.5 instead of 7.0, fatigue rises by 35, and it has
// steps, new targets, half lines and the orders overlay.
const univ_relay_desc relay_ekiden01 = {
    .stem = "ekiden01",
    .kind = URACE_EKIDEN01,
    .race_code = 1,
    .teams = 20,
    .stages = 10,
    .compact_runners = 200,
    .flag = &univ_rec::in_ekiden01,
    .absent_total = NOT_RUNNING_KEY,
    .first_stage_window = 3.5,
    .fatigue_added = 35,
    .seed_places = 10,
    .new_targets = 1,
    .half_lines = 1,
    .fame_path = "data/meisei/ekiden01.txt",
    .fame_fail = "data/meisei/ekiden01.txtの読み込みに失敗",
    .heading = "大学 正月駅伝  (%s %s)",
    .runner_line = "正月駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位",
    .list_title = "%d年正月駅伝",
    .panel_title = "大学　正月駅伝",
    .slope_fail = "data/hyoukousa/ekiden01/%02d.txtの読み込みに失敗",
    .list_button_x = 400,
    .steps = &newyear_steps,
    .view_title = "%d年%d月正月駅伝",
    .last_view_title = "%d年正月駅伝",
    .view_month = 1,
    .view_records_from_year = 3,
    .playback = &playback_ekiden01,
    .view_overlays = draw_orders_overlays,
};

int32_t target_place_in_race[UNIV_COUNT];

// The failure messages name this relay's stem, and snprintf truncates them at 96 bytes. In
// echo_fail, %%02d becomes %02d, left for load_course to fill.
bool load_course_relay(const univ_relay_desc& d) {
  char count_fail[96], echo_fail[96];  // the whole path: which relay's course
  std::snprintf(count_fail, sizeof count_fail, "data/kukansuu/%s/kukansuu.txtの読み込みに失敗", d.stem);
  std::snprintf(echo_fail, sizeof echo_fail, "data/hyoukousa/%s/test%%02d.txtの書き込みに失敗", d.stem);
  return load_course(d.stem, count_fail, d.slope_fail, echo_fail);
}
