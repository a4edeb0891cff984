// The replay of a high-school relay's previous edition pinned to its live
// view: after a seeded race, the live view over the live source and the
// replay over the file the race wrote show the same texts (apart from the
// title, the record lines and the fatigue), figure positions and camera, at
// the start, after half an hour, at a fixed point and after the finish, and
// the same stage-entry and passing-order pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/keys.h"
#include "kit/kit_3d.h"
#include "koukou_replay/koukou_replay.h"
#include "koukou_test_util.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

bool text_at(const kit_headless::Frame& f, const char* cp932, int x, int y) {
  for (const kit_headless::Text& t : f.texts)
    if (t.x == x && t.y == y && t.text == cp932) return true;
  return false;
}

struct picture {
  std::vector<std::string> texts;  // "x,y text", the differing lines left out
  std::vector<float> figures;      // x and z of each slot
  kit_matrix camera{};
};

bool differs_by_design(const kit_headless::Text& t) {
  return (t.x == 0 && t.y == 0) ||                       // title
         t.text.find("との差") != std::string::npos ||  // record lines
         t.text.find("疲労") != std::string::npos;       // fatigue
}

picture last_picture(int slots) {
  picture p;
  const kit_headless::Frame& f = kit_headless::frames().back();
  for (const kit_headless::Text& t : f.texts)
    if (!differs_by_design(t)) p.texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.utf8());
  for (int i = 0; i < slots; ++i) {
    p.figures.push_back(scene_figure_x[i]);
    p.figures.push_back(scene_figure_z[i]);
  }
  p.camera = camera_get_view();
  return p;
}

struct view_case {
  const char* what;
  double t;
  int fixed, runners_order, lap_times, zoomed, follow_player;
};
const view_case kCases[] = {
    {"start", 0.0, 0, 0, 0, 0, 0},
    {"half an hour, the player's school", 1800.0, 0, 0, 0, 0, 1},
    {"half an hour, lap times", 1800.0, 0, 0, 1, 0, 0},
    {"half an hour, zoomed", 1800.0, 0, 0, 0, 1, 0},
    {"fixed point, schools", 1800.0, 1, 0, 0, 0, 0},
    {"fixed point, runners", 1800.0, 1, 1, 0, 0, 0},
    {"finished", 360000.0, 0, 0, 0, 0, 0},
    {"finished, lap times", 360000.0, 0, 0, 1, 0, 0},
};

// Every case's 3D frame, then every stage's E and R pages at half an hour and
// after the finish, over one source.
std::vector<picture> pictures(relay_view_source (*source)()) {
  std::vector<picture> out;
  const relay_view_source s = source();
  for (const view_case& c : kCases) {
    replay_time = c.t;
    replay_paused = 1;
    view_3d = 1;
    topdown_camera = 0;
    camera_facing = 0;
    fixed_point_camera = c.fixed;
    fixed_point_stage = 1;
    fixed_point_row = 20;
    fixed_point_distance = (s.rows[0] + 20) * 100.0;
    fixed_point_order = c.runners_order;
    side_panel_toggle = c.lap_times;
    camera_distance = c.zoomed ? 30.0 : 10.0;
    figure_scale = c.zoomed ? 3.0 : 1.0;
    camera_rank = c.follow_player && s.player_team >= 0 ? -1 : 2;
    camera_team = c.follow_player && s.player_team >= 0 ? s.player_team : -1;
    relay_view_frame(source());
    relay_view_frame(source());  // the km labels use the camera of the frame before
    out.push_back(last_picture(s.team_count));
  }
  for (double t : {1800.0, 360000.0}) {
    replay_time = t;
    fixed_point_camera = 0;
    relay_view_frame(source());
    for (int k = 0; k < s.stage_count; ++k) {
      kukan_entry_stage = passing_order_stage = k;
      kukan_entry_draw(source());
      out.push_back(last_picture(0));
      passing_order_draw(source());
      out.push_back(last_picture(0));
    }
  }
  return out;
}

const koukou_relay_desc* g_relay = nullptr;
int g_area = 0;
relay_view_source live() { return koukou_live_source(*g_relay, g_area); }
relay_view_source replay() { return koukou_last_source(*g_relay, g_area); }

void expect_same(const std::vector<picture>& a, const std::vector<picture>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i < std::size(kCases) ? kCases[i].what : "E and R pages");
    EXPECT_EQ(a[i].texts, b[i].texts) << "picture " << i;
    EXPECT_EQ(a[i].figures, b[i].figures) << "picture " << i;
    EXPECT_EQ(std::memcmp(&a[i].camera, &b[i].camera, sizeof(kit_matrix)), 0) << "picture " << i;
  }
}

class KoukouRaceReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<koukou_game_dir>();
    build_koukou_world(5);
    vacation_active = 1;  // computed, not played
    game_mode = MODE_RUNNING;
    rand_seed(5);
    kit_headless::record_frames(4);
  }
  void TearDown() override {
    vacation_active = 0;  // a replay during the holiday shows nothing
    dir_.reset();
    koukou_kit_stop();
  }
  // The live pictures of the race just run, then the replay's of its file.
  void compare(const koukou_relay_desc& d, int area, int schools) {
    g_relay = &d;
    g_area = area;
    ASSERT_EQ(koukou_field_schools, schools) << kit_headless::guard_message();
    const std::vector<picture> seen_live = pictures(live);
    ASSERT_TRUE(koukou_read_last_dat(d, area));
    ASSERT_EQ(koukou_last_schools, schools);
    koukou_view_tables(koukou_last_view_source(d));
    expect_same(seen_live, pictures(replay));
  }
  std::unique_ptr<koukou_game_dir> dir_;
};

TEST_F(KoukouRaceReplay, PrefectureOfFifteenSchoolsReplaysAsItWasShownLive) {
  yosenkoukou_entry();
  yosenkoukou_race(SMALL_PREF);
  compare(koukou_relay_yosenkoukou, SMALL_PREF, 15);
}

TEST_F(KoukouRaceReplay, SpringMeetReplaysAsItWasShownLive) {
  game_month = 3;
  entry_screen_open = 0;
  ekidenima_entry();
  ekidenima_race();
  compare(koukou_relay_ekidenima, 0, 150);
}

// The spring edition's E and R pages in the replay: 150 schools in pages of
// 20 (the last of 10), a 5000 m best never set sorted last, the passing order
// with the tail 3.45 km into 3区, at the start, and stages left by a longer meet.
TEST_F(KoukouRaceReplay, SpringEditionPagesAsTheReplayShowsThem) {
  game_month = 3;
  entry_screen_open = 0;
  ekidenima_entry();
  ekidenima_race();
  const koukou_relay_desc& d = koukou_relay_ekidenima;
  ASSERT_TRUE(koukou_read_last_dat(d, 0));
  ASSERT_EQ(koukou_last_schools, 150);
  koukou_view_tables(koukou_last_view_source(d));
  const auto page = [] { return kit_headless::frames().back(); };
  const auto rows_with = [](const kit_headless::Frame& f, int x) {
    int n = 0;
    for (const kit_headless::Text& t : f.texts) n += t.x == x && t.y >= 148 ? 1 : 0;
    return n;
  };

  // E: the last of 8 pages holds 10 schools
  kukan_entry_stage = 0;
  kukan_entry_sort = 0;
  kukan_entry_page = 7;
  ekidenima_replay_kukan_entry_draw();
  EXPECT_TRUE(page().has("8/8頁"));
  EXPECT_EQ(rows_with(page(), 150), 10);
  // a stage runner without a 5000 m time: last by 5千best, his cell empty
  int slow = -1;
  for (int j = 0; j < 15 * 150 && slow < 0; ++j)
    if (koukou_entry(race_senshu_koukou_table[j], d.krelay) == 0) slow = j;
  ASSERT_GE(slow, 0);
  race_senshu_koukou_table[slow].best_5000 = NO_BEST_TIME_F;
  kukan_entry_sort = 2;
  ekidenima_replay_kukan_entry_draw();
  const kit_headless::Frame sorted = page();
  const kit_headless::Text* last = nullptr;
  for (const kit_headless::Text& t : sorted.texts)
    if (t.x == 2 && t.y >= 148 && (!last || t.y > last->y)) last = &t;
  ASSERT_NE(last, nullptr);
  const char* name = race_senshu_koukou_table[slow].name;
  EXPECT_EQ(last->text.rfind(std::string(name, strnlen(name, NAME_LEN)) + "(", 0), 0u) << last->utf8();
  int cells = 0;
  for (const kit_headless::Text& t : sorted.texts) cells += t.y == last->y && (t.x == 260 || t.x == 360) ? 1 : 0;
  EXPECT_EQ(cells, 1);  // the 1500 m best alone

  // R at the start: stage 1 at its start, every time 0 in slot order
  replay_time = 0.0;
  ekidenima_replay();
  passing_order_page = 0;
  passing_order_stage = 0;
  ekidenima_replay_passing_order_draw();
  const auto stage_title = [](int k, const char* rest) {
    char t[160];
    std::snprintf(t, sizeof t, "%d区(%d.%dkm)%s", k + 1, last_course_rows[k] / 10, last_course_rows[k] % 10, rest);
    return std::string(t);
  };
  EXPECT_TRUE(page().has(stage_title(0, " 0.0km地点(最後尾通過の地点)").c_str()));
  EXPECT_TRUE(text_at(page(), race_koukou_table[0].name, 50, 150));
  EXPECT_TRUE(text_at(page(), " 0時間00分00秒", 160, 150));
  EXPECT_TRUE(text_at(page(), " 0分00秒", 810, 150 + 25 * 19));

  // R with the tail 3.45 km into 3区: the last school to reach that point, just after
  const int before = last_course_rows[0] + last_course_rows[1];
  double t = 0.0;
  for (int k = 0; k < 150; ++k) {
    double at = 0.0;
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < last_course_rows[s]; ++r) at += race_koukou_table[k].row_times[s][r];
    for (int r = 0; r < 34; ++r) at += race_koukou_table[k].row_times[2][r];
    t = std::max(t, at + 0.5 * race_koukou_table[k].row_times[2][34]);
  }
  replay_time = t + 0.001;
  ekidenima_replay();
  const int32_t tail = view_slots_wide.order[149];
  EXPECT_NEAR(view_slots_wide.distance[tail], (before + 34.5) * 100.0, 0.1);
  const std::string titles[4] = {stage_title(0, "終了時点"), stage_title(1, "終了時点"),
                                 stage_title(2, " 3.4km地点(最後尾通過の地点)"), "まだ最後尾がたどり着いていない区間です"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    passing_order_stage = k;
    ekidenima_replay_passing_order_draw();
    EXPECT_TRUE(page().has(titles[k].c_str()));
    EXPECT_EQ(rows_with(page(), 50), k < 3 ? 20 : 0);
  }
  // the fastest runner of 3区 over its first 34 rows heads the right list
  double best = NO_RACE_TIME_F;
  for (int j = 0; j < 15 * 150; ++j) {
    senshu_koukou_rec& r = race_senshu_koukou_table[j];
    if (koukou_entry(r, d.krelay) != 2) continue;
    double sum = 0.0;
    for (int i = 0; i < 34; ++i) sum += r.stage_times[r.grade - 1][i];
    best = std::min(best, sum);
  }
  passing_order_stage = 2;
  ekidenima_replay_passing_order_draw();
  char cell[32];
  std::snprintf(cell, sizeof cell, "%2d分%02d秒", static_cast<int>(best) / 60, static_cast<int>(best) % 60);
  EXPECT_TRUE(text_at(page(), cell, 810, 150));

  // a stage left at 7 by the national meet: the spring meet has 6, the pages open 1区
  kukan_entry_stage = passing_order_stage = 6;
  kit_headless::key(DIK_E);
  ekidenima_replay_kukan_entry_view();
  EXPECT_EQ(kukan_entry_stage, 0);
  kit_headless::key(DIK_R);
  ekidenima_replay_passing_order_view();
  EXPECT_EQ(passing_order_stage, 0);
}

}  // namespace
