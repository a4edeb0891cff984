// The New-Year qualifier's live view: the relays' course strip with one band
// per university, whose figure runs each 100 m row in a tenth of the summed
// row time of its ten leading runners, and the key loop around it.
#include <cstring>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "univ_meets/meets.h"
#include "univ_meets/road_race.h"
#include "world/world.h"

namespace {

constexpr double YOSEN01_ROW_RUNNERS = 10.0;  // the row times hold the sum of ten runners

bool in_race(int u) { return univ_table[u].in_yosen01 == 1; }

int stage_count() { return race_stage_count < 0 ? 0 : race_stage_count > MAX_STAGES ? MAX_STAGES : race_stage_count; }

const race_place_history_entry& result_of(int u) { return univ_table[u].race_place_history[URACE_YOSEN01]; }


void draw_fixed_texts() {
  const int grey = color_text(), green = color_link();
  put_text(890, 0, "イベント終了＞＞", green, font16);
  put_text(800, 30, "コース紹介", green, font16);
  put_text_fmt(0, 30, grey, font16, "%d年%d月正月予選", game_year, game_month);
  put_text(150, 30, weather_label(weather_class), grey, font16);
  put_text(200, 30, wind_label(wind_class), grey, font16);
  char clock[64];
  race_clock_text(replay_time, clock, sizeof clock);
  put_text(300, 30, clock, grey, font16);
  if (replay_paused == 1)
    put_text(500, 65, "一時停止中", color_highlight(), font16);
  else
    put_text_fmt(500, 65, grey, font16, "↑↓で再生速度調整(%+d)", replay_speed_level);
  put_text(0, 80, "※順位は速報値に基づく暫定です　上位10人の平均タイムで疑似表示しています ", grey, font16);
  draw_view_time_help();
}

}  // namespace

void yosen01_view_state(double t) {
  finished_count = 0;  // counted anew every frame
  for (int u = 0; u < UNIV_COUNT; ++u) {
    team_x[u] = 0;
    team_stage_now[u] = -1;
    team_distance[u] = 0.0;
    team_finished[u] = 0;
    if (in_race(u)) {
      const course_walk w =
          walk_course(univ_table[u].row_times, stage_count(), course_rows, course_elevation, t, YOSEN01_ROW_RUNNERS);
      if (w.stage >= 0) {
        team_stage_now[u] = w.stage;
        team_x[u] = w.rows_passed * course_px_per_row;
        team_distance[u] = w.distance;
      }
    }
    univ_team_sort_keys[u] = team_distance[u];
  }
  order_by_keys(univ_finish_order, univ_team_sort_keys, UNIV_COUNT);
  for (int p = 0; p < UNIV_COUNT; ++p) {
    const int u = univ_finish_order[p];
    team_place_now[u] = in_race(u) ? p : -1;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (!in_race(u) || !(t > 1.0) || !(team_distance[u] < 0.001)) continue;
    team_finished[u] = 1;
    ++finished_count;
  }
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (in_race(u)) team_place_now[u] += finished_count;
}

void yosen01_view() {
  static strip_team bands[UNIV_COUNT];
  clear_frame();
  draw_fixed_texts();
  yosen01_view_state(replay_time);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    strip_team& b = bands[u];
    b = strip_team{};
    b.in_race = in_race(u) ? 1 : 0;
    if (!b.in_race) continue;
    b.x = team_x[u];  // 0 once finished: the strip stands the figure at the goal
    b.finished = team_finished[u];
    b.place = b.finished ? result_of(u).place[0] : team_place_now[u];
    b.total = result_of(u).total[0];
    b.name = univ_table[u].name;
    b.label = univ_table[u].name;
    const int n = static_cast<int>(strnlen(univ_table[u].name, 13));
    b.label_width = 8 * n + 16;
  }
  draw_course_strip(strip_qualifier, bands, UNIV_COUNT, stage_count(), course_rows, replay_time);
  draw_space_to_start();
  present_frame();
}

void yosen01_playback() {
  if (vacation_active == 1) return;
  yosen01_view();
  screen_entry_handshake();
  while (!window_gone()) {
    yosen01_view();
    // the event end: the label, or Enter once released
    const bool end_click = click_in_rect(890, 0, 1023, 16) == 1;
    if (end_click || key_pressed(DIK_RETURN) == 1) {
      if (event_end_confirm() != 0) return;
      continue;
    }
    if (window_gone()) return;  // the window went away while Enter was held
    if (click_in_rect(800, 30, 896, 46) == 1) {
      course_info_yosen01();
      if (window_gone()) return;
      click_pause();
    }
    race_time_arrow_keys();
    race_speed_pause_keys();
    race_time_advance(1.0);
    if (!screen_idle()) return;
  }
}
