// The view over a source by slot of any size: a small field, a field of 150
// teams and the university's 40 give states, lists and pages over their own
// counts, and nothing is written past the field.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "frame/frame.h"
#include "kit/kit.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

constexpr int STAGES = 2, ROWS = 3;
constexpr int32_t SENTINEL = -7777;

// A field of n team slots over two stages of three rows: team t takes
// 10 + t / 10 s a row (slot 1 is not in the race when there are more than two),
// one runner a stage.
struct field {
  view_team teams[VIEW_TEAM_SLOTS];
  view_runner runners[VIEW_RUNNER_SLOTS];
  int32_t runner_of[VIEW_TEAM_SLOTS][MAX_STAGES];
  double row_times[VIEW_TEAM_SLOTS][MAX_STAGES][MAX_ROWS];
  double stage_rows[VIEW_RUNNER_SLOTS][MAX_ROWS];
  char names[VIEW_TEAM_SLOTS][NAME_LEN];
  char runner_names[VIEW_RUNNER_SLOTS][NAME_LEN];
  int32_t models[VIEW_TEAM_SLOTS], anims[VIEW_TEAM_SLOTS];
  float anim_length[VIEW_TEAM_SLOTS], anim_time[VIEW_TEAM_SLOTS];
  int32_t rows[MAX_STAGES];
  double elevation[MAX_STAGES][MAX_ROWS];
};
field g_field;

bool in_race(int n, int t) { return !(n > 2 && t == 1); }

relay_view_source make_field(int n) {
  field& f = g_field;
  std::memset(&f, 0, sizeof f);
  for (int k = 0; k < STAGES; ++k) f.rows[k] = ROWS;
  int place = 0;
  for (int t = 0; t < n; ++t) {
    std::snprintf(f.names[t], NAME_LEN, "チーム%03d", t % 1000);
    const double row = 10.0 + t / 10.0;
    for (int k = 0; k < STAGES; ++k)
      for (int r = 0; r < ROWS; ++r) f.row_times[t][k][r] = row;
    view_team& v = f.teams[t];
    v.name = f.names[t];
    v.in_race = in_race(n, t) ? 1 : 0;
    v.final_place = v.in_race ? place++ : NOT_RUN;  // slower teams finish later
    v.total = row * STAGES * ROWS;
    v.row_times = f.row_times[t];
    for (int k = 0; k < MAX_STAGES; ++k) f.runner_of[t][k] = -1;
    for (int k = 0; k < STAGES; ++k) {
      const int i = t * STAGES + k;
      view_runner& r = f.runners[i];
      std::snprintf(f.runner_names[i], NAME_LEN, "走者%03d_%d", t % 1000, k % 10);
      r.name = f.runner_names[i];
      r.grade = 1 + k;
      r.team = t;
      r.stage = v.in_race ? k : -1;
      r.place = v.final_place;
      r.time = row * ROWS;
      for (int j = 0; j < ROWS; ++j) f.stage_rows[i][j] = row;
      r.rows = f.stage_rows[i];
      r.best[0] = 840 + t, r.best[1] = 1740 + t, r.best[2] = 3700 + t;
      for (int b = 0; b < 3; ++b) r.best_exact[b] = r.best[b];
      r.best_rank[0] = r.best_rank[1] = r.best_rank[2] = t;
      r.fatigue = 30;
      r.condition = 80;
      if (v.in_race) f.runner_of[t][k] = i;
    }
    f.models[t] = univ_runner_model[t % UNIV_COUNT];
    f.anims[t] = univ_runner_anim[t % UNIV_COUNT];
    f.anim_length[t] = univ_runner_anim_length[t % UNIV_COUNT];
  }
  relay_view_source s{};
  s.team_count = n;
  s.teams = f.teams;
  s.runner_count = n * STAGES;
  s.runners = f.runners;
  s.runner_of = f.runner_of;
  s.slots = &view_slots_wide;
  s.player_team = n - 1;
  s.stage_count = STAGES;
  s.rows = f.rows;
  s.elevation = f.elevation;
  s.year = 3;
  s.month = 8;
  s.title = "%d年%d月テスト駅伝";
  s.end_label = "戻る　　　　＞＞";
  s.records = nullptr;
  s.records_from_year = 2;
  s.finish_spot_base = n;
  s.team_heading = "所属高校";
  s.team_list_heading = "高校名";
  s.best_headings[0] = "5千best";
  s.best_headings[1] = "1万best";
  s.best_headings[2] = "ハーフbest";
  s.models = f.models;
  s.anims = f.anims;
  s.anim_length = f.anim_length;
  s.anim_time = f.anim_time;
  return s;
}

// Marks every slot of the wide tables past the first n.
void mark_wide(int n) {
  const view_slots& v = view_slots_wide;
  for (int t = n; t < v.capacity; ++t) {
    v.x[t] = v.place_now[t] = v.finished[t] = v.stage_now[t] = v.order[t] = SENTINEL;
    v.distance[t] = v.sort_keys[t] = v.altitude[t] = v.row_climb[t] = SENTINEL;
  }
}

bool wide_untouched(int n) {
  const view_slots& v = view_slots_wide;
  for (int t = n; t < v.capacity; ++t)
    if (v.x[t] != SENTINEL || v.place_now[t] != SENTINEL || v.finished[t] != SENTINEL || v.stage_now[t] != SENTINEL ||
        v.order[t] != SENTINEL || v.distance[t] != SENTINEL || v.sort_keys[t] != SENTINEL ||
        v.altitude[t] != SENTINEL || v.row_climb[t] != SENTINEL)
      return false;
  return true;
}

class ViewSlots : public RaceViewTest {};

TEST_F(ViewSlots, AnyFieldSizeStaysWithinItsSlots) {
  struct field_case {
    const char* what;
    int teams;
  };
  const field_case cases[] = {{"three teams", 3}, {"150 teams", 150}, {"every slot", VIEW_TEAM_SLOTS}};
  for (const field_case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = c.teams;
    const relay_view_source s = make_field(n);
    const view_slots& v = *s.slots;
    int running = 0;
    for (int t = 0; t < n; ++t) running += in_race(n, t) ? 1 : 0;
    for (double t : {0.0, 31.0, 61.5, 1000.0}) {
      for (bool three_d : {false, true}) {
        SCOPED_TRACE(testing::Message() << "t " << t << " 3D " << three_d);
        mark_wide(n);
        relay_view_state(s, t, three_d);
        EXPECT_TRUE(wide_untouched(n));
        // the order holds every slot once; the places of the teams in the race are 0..running-1
        std::set<int> slots(v.order, v.order + n), places;
        EXPECT_EQ(static_cast<int>(slots.size()), n);
        EXPECT_TRUE(slots.count(0) && slots.count(n - 1));
        for (int u = 0; u < n; ++u)
          if (in_race(n, u)) places.insert(v.place_now[u]);
        EXPECT_EQ(static_cast<int>(places.size()), running);
        EXPECT_EQ(*places.begin(), 0);
        EXPECT_EQ(*places.rbegin(), running - 1);
        int finished = 0;  // team t's last row ends at 60 + 0.6 t s
        for (int u = 0; u < n; ++u) finished += in_race(n, u) && t > 1.0 && g_field.teams[u].total <= t ? 1 : 0;
        EXPECT_EQ(*v.finished_count, finished);
        if (t == 31.0) {  // team 0 leads: 3 rows of 10 s and 0.1 s into the fourth
          EXPECT_EQ(v.order[0], 0);
          EXPECT_EQ(v.stage_now[0], 1);
          EXPECT_NEAR(v.distance[0], 310.0, 1e-9);
        }
        if (three_d && t == 1000.0) {  // finished teams stand past the line in finishing order
          EXPECT_EQ(v.order[running - 1], n - 1);
        }
      }
    }
    // the lists, panels and pages of that state draw every team of the field
    replay_time = 61.5;
    for (int three_d : {1, 0}) {
      view_3d = three_d;
      mark_wide(n);
      relay_view_frame(s);
      EXPECT_TRUE(wide_untouched(n));
      EXPECT_TRUE(kit_headless::page().has(three_d ? "現在順位" : "チーム000"));
    }
    char last[32];
    std::snprintf(last, sizeof last, "%2d位 チーム%03d", running, n - 1);
    view_3d = 1;
    relay_view_frame(s);
    EXPECT_NE(find(last), nullptr) << "place list";
    camera_rank = -1;
    camera_team = n - 1;
    for (int order : {0, 1}) {
      fixed_point_camera = 1;
      fixed_point_stage = 1;
      fixed_point_row = 1;
      fixed_point_order = order;
      relay_view_frame(s);
      EXPECT_TRUE(kit_headless::page().has(order ? "定点個人順位" : "定点通過順位"));
    }
    fixed_point_camera = 0;
    for (int toggle : {0, 1}) {
      side_panel_toggle = toggle;
      relay_view_frame(s);
      if (toggle == 0) {
        char head[40];
        std::snprintf(head, sizeof head, "チーム%03d", n - 1);
        EXPECT_TRUE(kit_headless::page().has(head));
      } else {
        EXPECT_TRUE(kit_headless::page().has("区間順位表示へ"));
      }
    }
    side_panel_toggle = 0;
    kukan_entry_stage = passing_order_stage = 1;
    kukan_entry_sort = 2;
    kukan_entry_draw(s);  // by 10000 m best: slot order
    EXPECT_TRUE(kit_headless::page().has("所属高校"));
    char runner[32];
    std::snprintf(runner, sizeof runner, "走者%03d_1(2)", running > 1 ? 2 : 0);  // the second in the race
    EXPECT_TRUE(kit_headless::page().has(runner));
    passing_order_stage = 0;  // the rearmost of a large field is still on it
    passing_order_draw(s);
    EXPECT_TRUE(kit_headless::page().has("高校名"));
    EXPECT_TRUE(kit_headless::page().has("チーム000"));
    // the camera ring: every place, then every team in the race by slot, then place 1 again
    camera_rank = 0;
    camera_team = -1;
    kit_headless::wait_pumps(100000);  // the ring pumps messages while it looks for a team
    int steps = 0;
    do {
      camera_next_target(s);
      ++steps;
    } while (!(camera_rank == 0 && camera_team == -1) && steps < 1000);
    EXPECT_EQ(steps, 2 * running);
  }
}

TEST_F(ViewSlots, TheUniversitySourceFillsTheSavedTables) {
  make_course(STAGES, ROWS);
  enter_team(4, 10.0, 0);
  enter_team(31, 20.0, 1);
  const relay_view_source s = source();
  EXPECT_EQ(s.team_count, UNIV_COUNT);
  EXPECT_EQ(s.runner_count, SENSHU_UNIV_COUNT);
  EXPECT_EQ(s.slots, &view_slots_univ);
  // runners by (university, stage), not by id
  EXPECT_EQ(relay_view_runner(s, 31, 1), 31 * SENSHU_PER_UNIV + 1);
  EXPECT_EQ(relay_view_runner(s, 31, 2), -1);
  EXPECT_EQ(relay_view_runner(s, 5, 0), -1);
  EXPECT_EQ(s.runners[31 * SENSHU_PER_UNIV + 1].team, 31);
  EXPECT_EQ(s.teams[31].final_place, 1);
  mark_wide(0);
  relay_view_state(s, 35.0, false);
  EXPECT_TRUE(wide_untouched(0));
  EXPECT_EQ(univ_finish_order[0], 4);
  EXPECT_EQ(univ_finish_order[1], 31);
  EXPECT_NEAR(team_distance[4], 350.0, 1e-9);
  EXPECT_EQ(team_stage_now[4], 1);
  EXPECT_EQ(team_place_now[31], 1);
  EXPECT_EQ(finished_count, 0);
}

}  // namespace
