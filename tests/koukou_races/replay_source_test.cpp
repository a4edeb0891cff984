// The replay of a high-school relay's previous edition pinned to its live
// view: after a seeded race, the live view over the live source and the
// replay over the file the race wrote show the same texts (apart from the
// title, the record lines and the fatigue), figure positions and camera, at
// the start, after half an hour, at a fixed point and after the finish, and
// the same stage-entry and passing-order pages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "koukou_replay/koukou_replay.h"
#include "koukou_test_util.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

struct picture {
  std::vector<std::string> texts;  // "x,y text", the differing lines left out
  std::vector<float> figures;      // x and z of each slot
  kit_matrix camera{};
};

bool differs_by_design(const kit_headless::Text& t) {
  return (t.x == 0 && (t.y == 0 || t.y == 30) && t.text.find("年") != std::string::npos) ||  // title
         t.text.find("との差") != std::string::npos ||                                       // record lines
         t.text.find("疲労") != std::string::npos;                                            // fatigue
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
    univ_race_view(source());
    univ_race_view(source());  // the km labels use the camera of the frame before
    out.push_back(last_picture(s.team_count));
  }
  for (double t : {1800.0, 360000.0}) {
    replay_time = t;
    fixed_point_camera = 0;
    univ_race_view(source());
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
relay_view_source live() {
  relay_view_source s = koukou_live_source(*g_relay);
  if (!s.title) s.title = "%d年";
  return s;
}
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

}  // namespace
