// The place list, the side panel (stage list, lap times), the gap and record
// lines and the runner panel of the 3D page.
#include <cstring>
#include <string>

#include "frame/settings.h"
#include "kit/kit.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using kit_headless::Text;

class ViewLists : public RaceViewTest {
 protected:
  void frame(double t) {
    replay_time = t;
    ekiden11_view();
  }
  static bool has(const char* cp932) { return find(cp932) != nullptr; }
};

TEST_F(ViewLists, PlaceListModes) {
  make_course(2, 3);
  enter_team(4, 30.0, 2);
  enter_team(6, 20.0, 1);
  enter_team(8, 10.0, 0);
  // current order, on the right and, with the other facing, on the left
  frame(40.0);
  const Text* head = find("現在順位");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->x, 880);
  const Text* first = find(" 1位 大学08");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->y, 320);
  camera_facing = 1;
  frame(40.0);
  EXPECT_EQ(find("現在順位")->x, 0);
  camera_facing = 0;

  // the fixed point at the start of stage 2: every runner's time there is 0,
  // so the individual order is by runner id; team 6 is exactly at the point
  fixed_point_camera = 1;
  fixed_point_stage = 1;
  fixed_point_row = 0;
  fixed_point_distance = 300.0;
  fixed_point_order = 1;
  frame(60.0);  // 8 and 4... 8 at 600 m, 6 at 300 m, 4 at 200 m
  ASSERT_NE(find("定点個人順位"), nullptr);
  EXPECT_EQ(find("定点個人順位")->x, 720);
  EXPECT_TRUE(has(" 1位 選手8_1(2)大学08"));
  EXPECT_FALSE(has("選手6_1"));
  frame(100.0);  // all three past it: by runner id, although 8 passed first
  EXPECT_TRUE(has(" 1位 選手4_1(2)大学04"));
  EXPECT_TRUE(has(" 2位 選手6_1(2)大学06"));
  EXPECT_TRUE(has(" 3位 選手8_1(2)大学08"));

  // the passing order: by the time at the point
  fixed_point_order = 0;
  frame(100.0);
  ASSERT_NE(find("定点通過順位"), nullptr);
  EXPECT_TRUE(has(" 1位 大学08"));
  EXPECT_TRUE(has(" 2位 大学06"));
  EXPECT_TRUE(has(" 3位 大学04"));
  frame(85.0);  // 4 not there yet
  EXPECT_FALSE(has(" 3位 大学04"));
  frame(60.0);  // 6 stands exactly at the point: not through it yet
  EXPECT_TRUE(has(" 1位 大学08"));
  EXPECT_FALSE(has(" 2位 大学06"));
}

TEST_F(ViewLists, StageList) {
  make_course(2, 3);
  enter_team(4, 10.0, 0);
  enter_team(6, 20.0, 1);
  enter_team(8, 30.0, 2);
  camera_rank = -1;
  camera_team = 4;  // through stage 1 while the others are still on it
  frame(40.0);
  EXPECT_TRUE(has("区間？位 0分30秒 総合1位"));  // the overall place of the computed race
  EXPECT_TRUE(has("個人？位(最後尾未到達区間)"));
  EXPECT_TRUE(has("走者=2区 選手4_1(2)"));
  EXPECT_TRUE(has("疲労12調子80 突破0粘EスパE")) << kit_headless::page().dump();  // 37 stored, 25 from the race
  camera_team = 8;  // the rearmost: the all-passed point of its own stage
  frame(45.0);
  EXPECT_TRUE(has("個人3位(全員通過0.1km地点)"));
  // best-times line of a stage still ahead: the half he never ran keeps only its dash
  EXPECT_TRUE(has("1400-1 2900-1 -"));
  camera_team = 6;
  frame(200.0);  // all through: stage results and the final result
  EXPECT_TRUE(has("区間2位 1分00秒 総合2位"));
  EXPECT_TRUE(has("総合2位 0時間02分00秒"));
  // the followed team not in the race: no panel, the switch label stays
  camera_team = 0;
  frame(40.0);
  EXPECT_TRUE(has("LapTime表示へ"));
  EXPECT_FALSE(has("走者="));
  EXPECT_FALSE(has("トップから"));
}

TEST_F(ViewLists, LapTimes) {
  make_course(2, 20);
  course_rows[1] = 15;
  enter_team(4, 10.0, 0);
  enter_team(6, 20.0, 1);
  side_panel_toggle = 1;
  camera_rank = 0;
  frame(150.0);  // 1.5 km into stage 1: one whole km
  EXPECT_TRUE(has("大学04 1区"));
  EXPECT_TRUE(has(" 0~ 1km 1分40秒"));
  EXPECT_FALSE(has(" 1~ 2km"));
  frame(205.0);  // first km of stage 2: stage 1 whole, no "~last" for 20 rows
  EXPECT_TRUE(has("大学04 1区"));
  EXPECT_TRUE(has(" 1~ 2km 1分40秒"));
  EXPECT_FALSE(has("~last"));
  frame(400.0);  // finished: the last stage with its part km
  EXPECT_TRUE(has("大学04 2区"));
  EXPECT_TRUE(has(" 1~last 0分50秒"));
  EXPECT_TRUE(has("区間順位表示へ"));
}

// Teams level after a stage share the better overall place.
TEST_F(ViewLists, StageListLevelTeamsShareTheBetterPlace) {
  make_course(2, 3);
  enter_team(4, 10.0, 0);
  enter_team(6, 10.0, 1);
  enter_team(8, 20.0, 2);
  camera_rank = -1;
  for (int u : {4, 6}) {
    SCOPED_TRACE(u);
    camera_team = u;
    frame(200.0);
    const char* first = u == 4 ? "区間1位 0分30秒 総合1位" : "区間2位 0分30秒 総合1位";
    EXPECT_TRUE(has(first)) << kit_headless::page().dump();
  }
  camera_team = 8;
  frame(200.0);
  EXPECT_TRUE(has("区間3位 1分00秒 総合3位"));
}

// Exactly 1.0 km into a stage the lap panel turns to that stage's first km.
TEST_F(ViewLists, LapTimesAtTheFirstKilometreOfAStage) {
  make_course(2, 20);
  course_rows[1] = 15;
  enter_team(4, 10.0, 0);
  enter_team(6, 20.0, 1);
  side_panel_toggle = 1;
  camera_rank = 0;
  for (double t : {290.0, 300.0}) {  // 0.9 km and 1.0 km into stage 2
    SCOPED_TRACE(t);
    frame(t);
    const bool turned = t == 300.0;
    EXPECT_EQ(has("大学04 2区"), turned);
    EXPECT_EQ(has("大学04 1区"), !turned);
    EXPECT_EQ(has(" 1~ 2km"), !turned);
    EXPECT_TRUE(has(" 0~ 1km 1分40秒"));
  }
}

class GapLines : public RaceViewTest {
 protected:
  // n teams, ids 0.., the order by id, distances 1000 - 10 p, nobody finished
  void field(const univ_relay_desc& d, int n) {
    make_course(2, 3);
    std::memset(&hikakukiroku, 0, sizeof hikakukiroku);  // no comparison records unless a case sets them
    for (int u = 0; u < n; ++u) {
      enter_team(u, 20.0, u);
      univ_table[u].in_ekiden10 = univ_table[u].in_ekiden11;
    }
    for (int u = 0; u < UNIV_COUNT; ++u) {
      univ_finish_order[u] = u;
      team_distance[u] = u < n ? 1000.0 - 10.0 * u : 0.0;
      team_finished[u] = 0;
      team_place_now[u] = u < n ? u : -1;
    }
    desc = &d;
  }
  std::string lines() {
    clear_frame();
    draw_record_and_gap_lines(relay_live_source(*desc), relay_view_followed(relay_live_source(*desc)));
    std::string out;
    for (const Text& t : kit_headless::page().texts) out += t.text + "|";
    return out;
  }
  const univ_relay_desc* desc = &relay_ekiden11;
};

TEST_F(GapLines, Cases) {
  struct row {
    const char* what;
    int rank;
    double d2, d8, d11;  // distances of places 3, 9 and 12 (0: as the field)
    int finished_leader;
    const char* want;
  };
  const row cases[] = {
      {"leader", 0, 0, 0, 0, 0, "後10m|トップから0m|9位から-80m|"},
      {"3rd, 9th 180.4 m behind", 2, 1200.4, 1020.0, 0, 0, "前-210m|後230m|トップから-200m|9位から-180m|"},
      {"12th, 50 m behind 8th", 11, 0, 0, 880.0, 0, "前20m|後0m|トップから120m|8位から50m|"},
      {"leader finished", 1, 0, 0, 0, 1, "後10m|9位から-70m|"},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    field(relay_ekiden11, 15);
    if (c.d2) team_distance[2] = c.d2;
    if (c.d8) team_distance[8] = c.d8;
    if (c.d11) team_distance[11] = c.d11;
    team_finished[0] = c.finished_leader;
    camera_rank = c.rank;
    EXPECT_EQ(lines(), c.want);
  }
  // October: no seed line; a field of five: no "後" for the last of them
  field(relay_ekiden10, 5);
  camera_rank = 4;
  EXPECT_EQ(lines(), "前10m|トップから40m|");
}

TEST_F(GapLines, RecordLines) {
  field(relay_ekiden11, 3);
  std::memset(&hikakukiroku, 0, sizeof hikakukiroku);
  camera_rank = 0;
  team_distance[0] = 150.0;  // one row of stage 1 run
  game_year = 2;
  EXPECT_EQ(lines().find("大会記録"), std::string::npos);  // no record in the copy yet
  hikakukiroku.meet_record_year = 1;
  std::strcpy(hikakukiroku.meet_record_univ, "記録大");
  hikakukiroku.stage_record_years[0] = 1;
  std::strcpy(hikakukiroku.stage_record_holders[0], "記録者");
  std::strcpy(hikakukiroku.stage_record_univs[0], "記録大");
  hikakukiroku.stage_record_grades[0] = 4;
  struct row {
    double delta;
    const char* meet;
  };
  for (const row& c : {row{-0.6, "+0秒=大学00と大会記録(1年に記録 記録大)との差"},
                       row{59.9, "+59秒=大学00と大会記録(1年に記録 記録大)との差"},
                       row{60.0, "+1分0秒=大学00と大会記録(1年に記録 記録大)との差"},
                       row{-75.0, "-1分15秒=大学00と大会記録(1年に記録 記録大)との差"}}) {
    hikakukiroku.meet_record_rows[0][0] = 20.0 - c.delta;
    hikakukiroku.stage_record_rows[0][0] = 20.0 - c.delta;
    const std::string out = lines();
    EXPECT_NE(out.find(c.meet), std::string::npos) << out;
  }
  EXPECT_NE(lines().find("-1分15秒=選手0_0(1)大学00と区間記録(1年に記録 記録者(4)記録大)との差"), std::string::npos);
  // at the start both lines read +0秒
  team_distance[0] = 0.0;
  EXPECT_NE(lines().find("+0秒=大学00と大会"), std::string::npos);
  EXPECT_NE(lines().find("+0秒=選手0_0(1)"), std::string::npos);
  // game year 1 draws none; the New-Year relay only from year 3
  game_year = 1;
  EXPECT_EQ(lines().find("との差"), std::string::npos);
  static hikakukiroku_rec records;  // the records above, kept over the new field
  records = hikakukiroku;
  field(relay_ekiden01, 3);
  hikakukiroku = records;
  for (int u = 0; u < 3; ++u) univ_table[u].in_ekiden01 = 1;
  game_year = 2;
  EXPECT_EQ(lines().find("大会記録"), std::string::npos);
  game_year = 3;
  EXPECT_NE(lines().find("大会記録"), std::string::npos);
}

TEST_F(ViewLists, RunnerPanel) {
  make_course(2, 3);
  enter_team(4, 20.0, 0);
  senshu_univ_rec& r = senshu_univ_table[4 * SENSHU_PER_UNIV];
  camera_rank = 0;
  souryoku_hyoji = 1;
  r.curve_b = 0.1;  // index -450: no suited distance
  r.injured = 1;
  camera_facing = 1;
  frame(10.0);
  const Text* head = find("走者=1区 選手4_0(1)");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->x, 783 + 2);
  EXPECT_EQ(head->y, 40 * 2 + 200);
  EXPECT_TRUE(has("怪我有 疲労37 調子80"));  // as stored
  const Text* dist = find("距離err");
  ASSERT_NE(dist, nullptr);
  r.curve_b = 0.16;  // index 150
  frame(10.0);
  EXPECT_FALSE(has("距離err"));
}

}  // namespace
