/*
 * Fixture of the race-view tests: SetUp starts the headless kit with no idle pumps and puts the
 * view fields back to fixed values. make_course blanks both tables and lays out equal stages.
 * enter_team then fills one university and its runners from race_stage_count and course_rows, so
 * make_course must come first. The remaining helpers read the headless page or press keys.
 */
#include "view_fixture.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "frame/frame.h"
#include "kit/cp932.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "world/world.h"

// Replay starts paused at time zero with step 1, the 3D view is on, the camera is on rank 0 with
// no team (-1), and every runner animation time is zero.
void reset_race_view_fields() {
  replay_time = 0.0;
  replay_step = 1.0;
  replay_speed_level = 0;
  replay_paused = 1;
  view_3d = 1;
  camera_rank = 0;
  camera_team = -1;
  camera_distance = 10.0;
  figure_scale = 1.0;
  camera_facing = 0;
  fixed_point_stage = fixed_point_row = 0;
  fixed_point_distance = 0.0;
  fixed_point_camera = fixed_point_order = 0;
  topdown_camera = 0;
  topdown_pos = 0.0f;
  topdown_height = 2500.0f;
  topdown_direction = 1;
  side_panel_toggle = 0;
  for (float& a : univ_runner_anim_time) a = 0.0f;
}

void RaceViewTest::SetUp() {
  relay_kit_start(0);
  load_univ_figures();
  reset_race_view_fields();
  univ_relay_reset_comparison_files();  // as a new game leaves them
  vacation_active = 0;
  game_mode = 0;
}

void RaceViewTest::TearDown() { relay_kit_stop(); }

// After the memsets every field not set here is zero; each university's latest place, total and
// every row time start as NOT_RUN or NO_RACE_TIME_F, so a university never entered reads as
// absent.
void RaceViewTest::make_course(int stages, int rows) {
  std::memset(univ_table, 0, sizeof univ_table);
  std::memset(senshu_univ_table, 0, sizeof senshu_univ_table);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    char name[16];
    std::snprintf(name, sizeof name, "大学%02d", u);
    copy_name(univ_table[u].name, name);
    univ_table[u].race_place_history[relay->kind].place[0] = NOT_RUN;
    univ_table[u].race_place_history[relay->kind].total[0] = NO_RACE_TIME_F;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) univ_table[u].row_times[k][r] = NO_RACE_TIME_F;
  }
  std::memset(stage_rank_5000, 0, sizeof stage_rank_5000);
  std::memset(stage_rank_10000, 0, sizeof stage_rank_10000);
  std::memset(stage_rank_half, 0, sizeof stage_rank_half);
  race_stage_count = stages;
  std::memset(course_rows, 0, sizeof course_rows);
  std::memset(course_elevation, 0, sizeof course_elevation);
  for (int k = 0; k < stages; ++k) course_rows[k] = rows;
  game_year = 3;
  game_month = 11;
  weather_class = 0;
  wind_class = 0;
  player_univ = 3;
}

// Row times are equal, so the total is row_time times all rows, e.g. 2 stages of 3 rows at 100 s
// gives 600; runner k runs stage k, its grade cycling 1 to 4.
void RaceViewTest::enter_team(int u, double row_time, int final_place) {
  univ_rec& t = univ_table[u];
  t.*relay->flag = 1;
  double total = 0;
  for (int k = 0; k < race_stage_count; ++k)
    for (int r = 0; r < course_rows[k]; ++r) {
      t.row_times[k][r] = row_time;
      total += row_time;
    }
  t.race_place_history[relay->kind].place[0] = final_place;
  t.race_place_history[relay->kind].total[0] = total;
  for (int k = 0; k < race_stage_count; ++k) {
    senshu_univ_rec& r = senshu_univ_table[u * SENSHU_PER_UNIV + k];
    r.univ_id = u;
    r.grade = 1 + k % 4;
    char name[32];
    std::snprintf(name, sizeof name, "選手%d_%d", u, k);
    copy_name(r.name, name);
    for (int y = 0; y < 4; ++y) r.race_history[relay->kind].stage_or_entry[y] = NOT_RUN;
    relay_set_entry(r, relay->kind, k);
    for (int row = 0; row < course_rows[k]; ++row) r.stage_times[r.grade - 1][row] = row_time;
    r.race_history[relay->kind].time[r.grade - 1] = course_rows[k] * row_time;
    r.race_history[relay->kind].place[r.grade - 1] = final_place;
    r.best_5000 = 840;
    r.best_10000 = 1740;
    r.best_half = 59940;
    r.fatigue = 37;
    r.condition = 80;
  }
}

std::string RaceViewTest::page_texts() {
  std::string out;
  for (const kit_headless::Text& t : kit_headless::page().texts)
    out += std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.utf8() + "\n";
  return out;
}

// The page is copied into a static frame so the returned pointer outlives the call, until the next
// find overwrites it.
const kit_headless::Text* RaceViewTest::find(const char* cp932) {
  static kit_headless::Frame f;
  f = kit_headless::page();
  return f.find(cp932);
}

void RaceViewTest::enter_held() {
  kit_headless::key_down(DIK_RETURN);
  kit_headless::wait_pumps(60);
  kit_headless::key_up(DIK_RETURN);
}

// Keys go down in order and come up in reverse, so all are held together for a moment.
void RaceViewTest::hold(std::initializer_list<int> keys) {
  for (int k : keys) kit_headless::key_down(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) kit_headless::key_up(*k);
}
