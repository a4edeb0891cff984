// The view-time state of the relay view (distance, stage, order, places,
// finished teams, the 3D ranking) and the course strip.
#include <cstring>

#include "kit/kit.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

class ViewState : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    make_course(2, 3);  // 600 m
    enter_team(9, 0.1, 0);   // finishes in 0.6 s
    enter_team(2, 20.0, 1);  // 120 s
    enter_team(7, 20.0, 2);  // level with 2 all the way
    enter_team(5, 30.0, 3);  // 180 s
  }
};

TEST_F(ViewState, StateAtViewTimes) {
  const relay_view_source s = source();
  struct row {
    double t;
    bool three_d;
    int team;
    double distance;
    int stage, place, finished;
  };
  const row cases[] = {
      {0.0, false, 2, 0.0, 0, 0, 0},      // start: id order, nobody finished
      {0.0, false, 9, 0.0, 0, 3, 0},
      {0.9, false, 9, 0.0, -1, 3, 0},     // past its last row, but not finished before 1 s: behind the runners
      {1.1, false, 9, 0.0, -1, 0, 1},     // finished: its final place
      {20.0, false, 2, 100.0, 0, 1, 0},   // a row ends exactly now: the next row, 0 m into it
      {20.0, false, 5, 200.0 / 3, 0, 3, 0},
      {20.0, false, 7, 100.0, 0, 2, 0},   // level with 2: behind it by id
      {70.0, false, 2, 350.0, 1, 1, 0},
      {120.0, false, 2, 0.0, -1, 1, 1},
      {120.0, false, 5, 400.0, 1, 3, 0},  // running place grows by the finished teams
      {120.0, true, 9, 600.0 + 400.0, -1, 0, 1},  // 3D: beyond the finish by final place
      {120.0, true, 7, 600.0 + 380.0, -1, 2, 1},
      {120.0, true, 5, 400.0, 1, 3, 0},
      {0.0, false, 0, 0.0, -1, -1, 0},    // not in the race
  };
  for (const row& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " team " << c.team << (c.three_d ? " 3D" : ""));
    relay_view_state(s, c.t, c.three_d);
    EXPECT_NEAR(team_distance[c.team], c.distance, 1e-9);
    EXPECT_EQ(team_stage_now[c.team], c.stage);
    EXPECT_EQ(team_place_now[c.team], c.place);
    EXPECT_EQ(team_finished[c.team], c.finished);
  }
}

TEST_F(ViewState, OrderAndKeys) {
  const relay_view_source s = source();
  relay_view_state(s, 0.0, false);
  const int start[] = {2, 5, 7, 9, 0, 1, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(univ_finish_order[i], start[i]) << i;
  EXPECT_EQ(univ_team_sort_keys[0], -10.0);
  EXPECT_EQ(finished_count, 0);

  relay_view_state(s, 120.0, true);  // finished first in finishing order, then the runners
  const int later[] = {9, 2, 7, 5, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(univ_finish_order[i], later[i]) << i;
  EXPECT_EQ(finished_count, 3);
  EXPECT_EQ(team_place_now[0], -1);
  EXPECT_EQ(univ_team_sort_keys[0], -10.0);
}

TEST_F(ViewState, AltitudeAndClimb) {
  course_elevation[0][0] = 0.05;   // +5 m
  course_elevation[0][1] = -0.02;  // -2 m
  const relay_view_source s = source();
  relay_view_state(s, 30.0, false);  // team 2 half way through row 1
  EXPECT_NEAR(team_altitude[2], 5.0 - 1.0, 1e-9);
  EXPECT_NEAR(team_row_climb[2], -2.0, 1e-9);
  relay_view_state(s, 200.0, false);  // finished: the whole course's gain, the last row's climb
  EXPECT_NEAR(team_altitude[2], 3.0, 1e-9);
  EXPECT_NEAR(team_row_climb[2], 0.0, 1e-9);
}

TEST_F(ViewState, PageAtTheStart) {
  view_3d = 0;
  ekiden11_view();
  EXPECT_NE(find("SPACEキーでスタート"), nullptr);
  EXPECT_NE(find("一時停止中(SPACEキーで再開)"), nullptr);
  EXPECT_EQ(find("1位"), nullptr);  // no place labels before 0.1 s
  EXPECT_NE(find("3年11月11月駅伝"), nullptr);
  EXPECT_NE(find("経過時間：00時間00分00秒"), nullptr);
  // bands of the teams in the race only, in id order
  const kit_headless::Frame f = kit_headless::page();
  int names = 0;
  for (const kit_headless::Text& t : f.texts)
    if (t.font_size == 24) {
      EXPECT_EQ(t.y, 100 + 32 * names);
      ++names;
    }
  EXPECT_EQ(names, 4);

  replay_time = 3725.5;
  replay_paused = 0;
  replay_speed_level = -3;
  ekiden11_view();
  EXPECT_EQ(find("SPACEキーでスタート"), nullptr);
  EXPECT_NE(find("経過時間：01時間02分05秒"), nullptr);
  const kit_headless::Text* speed = find("↑↓で再生速度調整(-3)");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->y, 65);
}

// The strip follows the leader at x 700 and stops with the course end at x 974.
TEST_F(RaceViewTest, CourseStripScroll) {
  int32_t rows[2] = {200, 200};  // 2,000 px
  strip_team teams[3] = {};
  for (strip_team& t : teams) {
    t.in_race = 1;
    t.name = "x";
  }
  struct row {
    int lead_rows, offset, leader_x;
  };
  for (const row& c : {row{0, 0, 250}, row{90, 0, 700}, row{120, -150, 700}, row{260, -850, 700}, row{300, -1300, 450}}) {
    SCOPED_TRACE(c.lead_rows);
    teams[1].x = c.lead_rows * 5;
    clear_frame();
    const int offset = draw_course_strip(strip_relay, teams, 3, 2, rows, 10.0);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(teams[1].x + offset + 250, c.leader_x);
  }
  const kit_headless::Text* end = find("2区終点");  // the course end at x 974
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->x, 974 - 32);
  EXPECT_EQ(stage_end_x[1], 2000);
  EXPECT_EQ(km_mark_x[0][0], 50);
  EXPECT_EQ(km_mark_x[1][19], 2000);
}

}  // namespace
