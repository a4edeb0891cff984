/*
 * Builds the race view fixture. SetUp starts a headless kit, loads the runner figures, and puts
 * the view fields and comparison files at their start values. make_course and make_edition clear
 * either the live tables or the previous edition's through one fixture_tables description.
 * enter_team and enter_edition_team then fill one university with uniform row times through
 * put_team, which reads the stage and row counts that the matching make call set, so that call
 * must come first. view_key_script drives a fixed run of keys and clicks through the running view,
 * calling shot at each named step.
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

// Sets the view paused at time 0 in 3D, following rank 0 with no team chosen, at camera distance
// 10; the fixed-point, top-down and side-panel settings go back to their starts and every runner
// animation clock to 0.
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

namespace {

// The live tables or the previous edition's, as the fixture fills them.
struct fixture_tables {
  univ_rec* teams;
  senshu_univ_rec* runners;
  int32_t* stage_count;
  int32_t* rows;
  // A pointer to rows of MAX_ROWS doubles, so one description can point at either 2-D elevation
  // table.
  double (*elevation)[MAX_ROWS];
  const char* team_name;    // format with the university id
  const char* runner_name;  // format with the university id and the stage
};
// The two descriptions differ only in their globals and name formats; for example, university 7 is
// named "大学07" live and "前回07" in the edition.
const fixture_tables live_tables = {univ_table, senshu_univ_table, &race_stage_count, course_rows, course_elevation,
                                    "大学%02d", "選手%d_%d"};
const fixture_tables last_tables = {last_univ_table,       last_senshu_univ_table, &last_race_stage_count,
                                    last_course_rows,      last_course_elevation,  "前回%02d",
                                    "前回%d_%d"};

// Zeroes every team and runner record, then marks each team as having no place and no total for
// `kind` and every row time as NO_RACE_TIME_F. The course is left flat, and only the first
// `stages` stages get `rows` rows.
void clear_tables(const fixture_tables& e, int kind, int stages, int rows) {
  std::memset(e.teams, 0, sizeof(univ_rec) * UNIV_COUNT);
  std::memset(e.runners, 0, sizeof(senshu_univ_rec) * SENSHU_UNIV_COUNT);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    char name[16];
    std::snprintf(name, sizeof name, e.team_name, u);
    copy_name(e.teams[u].name, name);
    // Only history entry 0 is marked, and put_team overwrites that same entry for the teams it
    // enters.
    e.teams[u].race_place_history[kind].place[0] = NOT_RUN;
    e.teams[u].race_place_history[kind].total[0] = NO_RACE_TIME_F;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) e.teams[u].row_times[k][r] = NO_RACE_TIME_F;
  }
  *e.stage_count = stages;
  // Stages from `stages` onwards keep 0 rows, so put_team's row loops skip them.
  std::memset(e.rows, 0, sizeof(int32_t) * MAX_STAGES);
  std::memset(e.elevation, 0, sizeof(double) * MAX_STAGES * MAX_ROWS);
  for (int k = 0; k < stages; ++k) e.rows[k] = rows;
}

// University u in the race, its runner of stage k in slot first_slot + k.
void put_team(const fixture_tables& e, const univ_relay_desc& d, int u, double row_time, int final_place,
              int first_slot) {
  // The total is the sum of rows × row_time over the stages; for example, 2 stages of 3 rows at
  // 200 s give 1200 s.
  univ_rec& t = e.teams[u];
  // `flag` is a pointer to a member, so the same code sets the entry flag of whichever relay `d`
  // describes.
  t.*d.flag = 1;
  double total = 0;
  for (int k = 0; k < *e.stage_count; ++k)
    for (int r = 0; r < e.rows[k]; ++r) {
      t.row_times[k][r] = row_time;
      total += row_time;
    }
  t.race_place_history[d.kind].place[0] = final_place;
  t.race_place_history[d.kind].total[0] = total;
  for (int k = 0; k < *e.stage_count; ++k) {
    // The runners take consecutive slots from first_slot, one per stage.
    senshu_univ_rec& r = e.runners[first_slot + k];
    r.univ_id = u;
    // Grades cycle 1, 2, 3, 4, 1, … by stage, so grade − 1 is always a valid index 0..3 for
    // stage_times and the history arrays.
    r.grade = 1 + k % 4;
    char name[32];
    std::snprintf(name, sizeof name, e.runner_name, u, k);
    copy_name(r.name, name);
    // All four school years are cleared before relay_set_entry, so the entry it writes is the only
    // one for this kind.
    for (int y = 0; y < 4; ++y) r.race_history[d.kind].stage_or_entry[y] = NOT_RUN;
    relay_set_entry(r, d.kind, k);
    for (int row = 0; row < e.rows[k]; ++row) r.stage_times[r.grade - 1][row] = row_time;
    // The stage time is rows × row_time; for example, 3 rows at 200 s give 600 s.
    r.race_history[d.kind].time[r.grade - 1] = e.rows[k] * row_time;
    r.race_history[d.kind].place[r.grade - 1] = final_place;
    // Every runner gets the same bests, fatigue and condition, so a page shows the same figures
    // whatever the runner.
    r.best_5000 = 840;
    r.best_10000 = 1740;
    r.best_half = 59940;
    r.fatigue = 37;
    r.condition = 80;
  }
}

}  // namespace

// Besides the tables, clears the stage rank tables and sets year 3, month 11, calm weather and
// wind, and player university 3.
void RaceViewTest::make_course(int stages, int rows) {
  clear_tables(live_tables, relay->kind, stages, rows);
  std::memset(stage_rank_5000, 0, sizeof stage_rank_5000);
  std::memset(stage_rank_10000, 0, sizeof stage_rank_10000);
  std::memset(stage_rank_half, 0, sizeof stage_rank_half);
  game_year = 3;
  game_month = 11;
  weather_class = 0;
  wind_class = 0;
  player_univ = 3;
}

void RaceViewTest::enter_team(int u, double row_time, int final_place) {
  // Live runners sit in their university's block; for example, university 2's stage-k runner takes
  // slot 2 × SENSHU_PER_UNIV + k.
  put_team(live_tables, *relay, u, row_time, final_place, u * SENSHU_PER_UNIV);
}

// The edition is year 2 with weather class 1 and wind class 2, and its slot counter restarts at 0.
void RaceViewTest::make_edition(int stages, int rows) {
  clear_tables(last_tables, relay->kind, stages, rows);
  last_race_year = 2;
  last_race_weather = 1;
  last_race_wind = 2;
  edition_slots = 0;
}

void RaceViewTest::enter_edition_team(int u, double row_time, int final_place) {
  // Teams are packed in entry order; with 5 stages, the first team entered takes slots 0..4 and
  // the second 5..9.
  put_team(last_tables, *relay, u, row_time, final_place, edition_slots);
  edition_slots += last_race_stage_count;
}

void view_key_script(const std::function<void(const char*)>& shot) {
  using namespace kit_headless;
  // Four pumps let the view draw the last input before `shot` runs inside the program's own pass.
  // The name is copied into a string so that it outlives the caller's pointer until the queued
  // call runs.
  auto step = [&](const char* name) {
    wait_pumps(4);
    std::string n = name;
    call([n, shot] { shot(n.c_str()); });
  };
  // Keys go down in list order and come up in reverse order.
  auto hold = [](std::initializer_list<int> keys) {
    for (int k : keys) key_down(k);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) key_up(*k);
  };
  step("start");
  hold({DIK_LCONTROL, DIK_RIGHT});
  step("3d_follow");
  click(10, 145);  // the lap times
  step("3d_lap_times");
  click(10, 145);
  key(DIK_0);
  step("3d_near");
  key(DIK_0);
  key(DIK_6);
  step("3d_facing");
  key(DIK_6);
  key(DIK_2);
  step("3d_camera_next");
  key(DIK_T);
  key(DIK_P);
  wait_pumps(2);
  step("3d_topdown");
  key(DIK_P);
  key(DIK_9);
  // Stage 2, then 50 for 5.0 km, each confirmed with Enter.
  type("2\r");
  type("50\r");
  step("3d_fixed_point");
  key(DIK_5);
  step("3d_fixed_point_runners");
  key(DIK_5);
  key(DIK_7);
  key(DIK_E);
  // Waits for the entry page itself before the shot, rather than counting pumps.
  wait_text("区間エントリー");
  step("entry_page");
  key(DIK_RIGHT);
  step("entry_page_next");
  key(DIK_E);
  // The view's own help line shows that the E pages have closed before R is pressed.
  wait_text("BackSpaceキーで2D/3D切替");
  key(DIK_R);
  wait_text("←→で表示区間切り替え、Rキーで戻る");
  step("passing_order");
  key(DIK_LEFT);
  step("passing_order_previous");
  key(DIK_R);
  wait_text("BackSpaceキーで2D/3D切替");
  key(DIK_BACK);
  step("strip");
  hold({DIK_LCONTROL, DIK_RIGHT});
  step("strip_later");
  // Ctrl+Shift+Right twice brings the strip to the finish.
  hold({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
  hold({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
  step("strip_finish");
  key(DIK_BACK);
  step("3d_finish");
  click(840, 38);  // コース紹介
  wait_text("全");
  step("course");
  // Leaving the course page, the script ends only once the view's help text is back, so the view
  // is left running.
  click(20, 24);
  wait_text("BackSpaceキーで2D/3D切替");
}

// One line per text in drawing order, e.g. "10,145,…".
std::string RaceViewTest::page_texts() {
  std::string out;
  for (const kit_headless::Text& t : kit_headless::page().texts)
    out += std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.utf8() + "\n";
  return out;
}

// The frame is static, so the returned pointer outlives the call; each later call overwrites it
// and invalidates the previous pointer.
const kit_headless::Text* RaceViewTest::find(const char* cp932) {
  static kit_headless::Frame f;
  f = kit_headless::page();
  return f.find(cp932);
}

// Held for 60 pumps, then released.
void RaceViewTest::enter_held() {
  kit_headless::key_down(DIK_RETURN);
  kit_headless::wait_pumps(60);
  kit_headless::key_up(DIK_RETURN);
}

// The same press order and reverse release as the script's hold.
void RaceViewTest::hold(std::initializer_list<int> keys) {
  for (int k : keys) kit_headless::key_down(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) kit_headless::key_up(*k);
}
