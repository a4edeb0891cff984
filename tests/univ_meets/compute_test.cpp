// The closed-formula time, the ranking, the record steps and the league's
// season end, on small hand-built cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "meet_test_util.h"
#include "world/world.h"

namespace {

class MeetCompute : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start(100000);
    build_meet_world(5, 7, 5);
  }
  void TearDown() override { relay_kit_stop(); }
  relay_game_dir dir;
};

senshu_univ_rec& plain_runner(int id) {
  senshu_univ_rec& r = senshu_univ_table[id];
  r.curve_a = 6e-7;
  r.curve_b = 0.155;
  r.condition = 100;
  r.fatigue = 0;
  r.injured = 0;
  r.wind_res = 60;
  r.heat_res = 30;
  r.tenacity = 99;
  r.spurt = 0;
  return r;
}

TEST_F(MeetCompute, TimeFormulaCases) {
  struct tcase {
    const char* what;
    const univ_meet_desc* m;
    int weather, wind, condition, fatigue, injured, tenacity, spurt, fa, fb;
    double penalty;  // expected penalty fraction
    double extra;    // expected tenacity and spurt seconds
  } cases[] = {
      {"plain 5000", &meet_5000, 0, 0, 100, 0, 0, 99, 0, 1, 1, 0.0, 0.0},
      {"cold adds nothing", &meet_5000, 4, 0, 100, 0, 0, 99, 0, 1, 1, 0.0, 0.0},
      {"light wind", &meet_10000, 0, 1, 100, 0, 0, 99, 0, 1, 1, 40 * 0.00005, 0.0},
      {"middle wind", &meet_10000, 0, 2, 100, 0, 0, 99, 0, 1, 1, 40 * 0.00015 + 0.005, 0.0},
      {"strong wind", &meet_10000, 0, 3, 100, 0, 0, 99, 0, 1, 1, 40 * 0.0003 + 0.015, 0.0},
      {"storm", &meet_10000, 0, 4, 100, 0, 0, 99, 0, 1, 1, 40 * 0.0005 + 0.03, 0.0},
      {"warm", &meet_5000, 1, 0, 100, 0, 0, 99, 0, 1, 1, 70 * 0.00005, 0.0},
      {"hot", &meet_5000, 2, 0, 100, 0, 0, 99, 0, 1, 1, 70 * 0.00015 + 0.005, 0.0},
      {"very hot", &meet_5000, 3, 0, 100, 0, 0, 99, 0, 1, 1, 70 * 0.0003 + 0.015, 0.0},
      {"injured", &meet_5000, 0, 0, 100, 0, 1, 99, 0, 1, 1, 0.2, 0.0},
      {"condition 80", &meet_5000, 0, 0, 80, 0, 0, 99, 0, 1, 1, 20 * 0.0003, 0.0},
      {"fatigue 30 at 3/2", &meet_5000, 0, 0, 100, 30, 0, 99, 0, 3, 2, 30 * 0.0003 * 3 / 2, 0.0},
      {"half tenacity 1", &meet_half, 0, 0, 100, 0, 0, 1, 0, 1, 1, 0.0, 98 * 1.8665819387755103},
      {"half tenacity 99", &meet_half, 0, 0, 100, 0, 0, 99, 0, 1, 1, 0.0, 0.0},
      {"spurt 49", &meet_10000, 0, 0, 100, 0, 0, 99, 49, 1, 1, 0.0, 49 * -0.32653061224489793},
      {"qualifier: no spurt", &meet_yosen11, 0, 0, 100, 0, 0, 99, 49, 1, 1, 0.0, 0.0},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.what);
    weather_class = c.weather;
    wind_class = c.wind;
    bl_settei[BL_FATIGUE_A] = c.fa;
    bl_settei[BL_FATIGUE_B] = c.fb;
    senshu_univ_rec& r = plain_runner(7);
    r.condition = c.condition;
    r.fatigue = c.fatigue;
    r.injured = c.injured;
    r.tenacity = c.tenacity;
    r.spurt = c.spurt;
    const double d = c.m->curve_d;
    const double n = r.curve_a * d * d + r.curve_b * d;
    const double base = c.m->flag == nullptr ? 0.0 : distance_base_time(c.m == &meet_half ? 21097.0 : d);
    const double t = meet_time_of(*c.m, r);
    EXPECT_NEAR(t, base + n + n * c.penalty + c.extra, 1e-6);
    EXPECT_NEAR(r.base_speed, d / n, 1e-12);
  }
  bl_settei[BL_FATIGUE_A] = bl_settei[BL_FATIGUE_B] = 1;
}

TEST_F(MeetCompute, EqualTimesRankByIdAndOnlyEntrantsTakeTheFirstPlaces) {
  weather_class = wind_class = 0;
  for (int id : {300, 12, 44}) {
    plain_runner(id);
    senshu_univ_table[id].entry_5000 = 1;
  }
  senshu_univ_table[44].curve_b = 0.150;  // the fastest
  EXPECT_EQ(meet_times_and_ranking(meet_5000), 3);
  EXPECT_EQ(univ_sort_ids[0], 44);
  EXPECT_EQ(univ_sort_ids[1], 12);
  EXPECT_EQ(univ_sort_ids[2], 300);
  EXPECT_EQ(univ_sort_keys[3], 360001.0);
  EXPECT_EQ(univ_sort_ids[3], 0);  // then every other runner by id
}

TEST_F(MeetCompute, RecordStepsBestsTopTenAndFreshmen) {
  player_univ = 3;
  senshu_univ_rec& equal = senshu_univ_table[120];  // time equal to his best
  senshu_univ_rec& better = senshu_univ_table[121];
  senshu_univ_rec& fresh = senshu_univ_table[122];
  equal.grade = 2;
  better.grade = 3;
  fresh.grade = 1;
  equal.best_10000 = 1700;
  better.best_10000 = 1800;
  fresh.best_10000 = NO_BEST_TIME;
  equal.stability = 40;
  better.stability = 98;
  fresh.stability = 50;
  // the all-time list holds 1699 first and 1710 tenth
  rekidai_univ_top10_entry& top = rekidai_univ_top10[UTRACK_10000];
  for (int j = 0; j < 10; ++j) top.time[j] = j == 0 ? 1699 : 1701 + j;
  rekidai_univ_freshman[UTRACK_10000].time = 1750;
  const int32_t ids[3] = {121, 120, 122};
  const double times[3] = {1699.9, 1700.7, 1710.2};
  univ_record_steps(UTRACK_10000, ids, times, 3);

  EXPECT_EQ(equal.latest_10000, 1700);
  EXPECT_EQ(equal.record_dates[4][0], game_year);
  EXPECT_EQ(equal.best_10000, 1700);  // a truncated time equal to the best is no new best
  EXPECT_EQ(equal.stability, 40);
  EXPECT_EQ(better.best_10000, 1699);
  EXPECT_EQ(better.record_dates[1][1], game_month);
  EXPECT_EQ(better.stability, 99);  // 98 + 1..4, held at 99
  EXPECT_GE(fresh.stability, 51);
  EXPECT_LE(fresh.stability, 54);
  EXPECT_EQ(new_best_list[0], 121);
  EXPECT_EQ(new_best_list[1], 122);
  EXPECT_EQ(new_best_list[2], -1);
  // 1699 (equal to the first) goes second, 1700 third; 1710 (equal to the tenth) stays out
  EXPECT_EQ(top.time[0], 1699);
  EXPECT_EQ(top.time[1], 1699);
  EXPECT_STREQ(top.runner[1], better.name);
  EXPECT_EQ(top.time[2], 1700);
  EXPECT_EQ(top.time[9], 1708);
  // the first first-year under the freshman record
  EXPECT_EQ(rekidai_univ_freshman[UTRACK_10000].time, 1710);
  EXPECT_STREQ(rekidai_univ_freshman[UTRACK_10000].runner, fresh.name);
  // university records: the fastest of the university, its first-year's own
  EXPECT_EQ(univ_table[3].team_records[UTRACK_10000].time, 1699);
  EXPECT_EQ(univ_table[3].team_records[UTRACK_10000].grade, 3);
  EXPECT_EQ(univ_table[3].freshman_records[UTRACK_10000].time, 1710);
}

TEST_F(MeetCompute, NewBestsOfThePlayerAreListedInIdOrder) {
  player_univ = 3;
  for (int i : {125, 121, 123}) senshu_univ_table[i].best_5000 = NO_BEST_TIME;
  const int32_t ids[3] = {125, 121, 123};  // finishing order
  const double times[3] = {800, 801, 802};
  univ_record_steps(UTRACK_5000, ids, times, 3);
  EXPECT_EQ(new_best_list[0], 121);
  EXPECT_EQ(new_best_list[1], 123);
  EXPECT_EQ(new_best_list[2], 125);
  EXPECT_EQ(new_best_list[3], -1);
}

// ---- the league ------------------------------------------------------------------------

int32_t& flag(int base, int u) { return game_flags[base + u]; }

TEST_F(MeetCompute, LeagueSeasonEndPlacesMovesWinsAndBests) {
  // points: in every division the lower id scores more, apart from a tie in
  // division 2 for places 2 and 3
  for (int u = 0; u < UNIV_COUNT; ++u) flag(GF_TAIKOUSEN_POINTS, u) = 100 - u;
  flag(GF_TAIKOUSEN_POINTS, 9) = flag(GF_TAIKOUSEN_POINTS, 5);  // division 2: 1, 5, 9 ...
  struct best_case {
    int u;
    int32_t before, after;
  } bests[] = {
      {0, 0, 10001},        // division 1, 1st: a first best
      {36, 10005, 10005},   // 40000-level results never beat division 1
      {2, 20003, 20003},    // division 3 first (30001) is worse than 20003
      {1, 20003, 20001},    // division 2 first
      {4, 10009, 10002},    // division 1, 2nd beats 9th
  };
  for (const best_case& b : bests) flag(GF_TAIKOUSEN_BEST, b.u) = b.before;
  const int32_t fame0 = univ_table[0].meisei, fame4 = univ_table[4].meisei, fame1 = univ_table[1].meisei;
  rand_seed(77);
  ASSERT_TRUE(game_make_dirs("data/kako"));
  ASSERT_TRUE(league_season_end());
  for (const best_case& b : bests) EXPECT_EQ(flag(GF_TAIKOUSEN_BEST, b.u), b.after) << b.u;
  EXPECT_EQ(flag(GF_TAIKOUSEN_LAST_PLACE, 0), 1);
  EXPECT_EQ(flag(GF_TAIKOUSEN_WINS, 0), 1);
  EXPECT_EQ(univ_table[0].meisei, fame0 + 150);
  EXPECT_EQ(univ_table[4].meisei, fame4 + 100);
  EXPECT_EQ(univ_table[1].meisei, fame1);  // division 2: no fame
  // division 2's tie for 2nd and 3rd was drawn; the pair keeps places 2 and 3
  const int p5 = flag(GF_TAIKOUSEN_LAST_PLACE, 5), p9 = flag(GF_TAIKOUSEN_LAST_PLACE, 9);
  EXPECT_TRUE((p5 == 2 && p9 == 3) || (p5 == 3 && p9 == 2));
  // promotion and relegation: division 1 (0, 4 .. 36): 1st stays, 9th and 10th go down
  EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION, 0), 1);
  EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION, 32), 2);
  EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION, 36), 2);
  EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION, 1), 1);  // division 2's first goes up
  EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION, 3), 3);  // division 4's first goes up
  EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION, 39), 4);  // division 4's last stays in 4
  EXPECT_TRUE(league_divisions_valid());
  // the player's (university 3, first of division 4) season in his coach career
  const std::string career = chronicle_text(dir.file("data/kantokukeireki.dat"));
  std::string want = std::to_string(game_year) + "|大学 対校戦4部総合成績\n";
  for (int p = 1; p <= 10; ++p) {
    const int u = 4 * p - 1;  // 3, 7 .. 39 in order of points
    char line[80];
    std::snprintf(line, sizeof line, "-1|%d位 %s大学 %d点\n", p, univ_table[u].name, 100 - u);
    want += line;
  }
  want += std::string("-1|") + univ_table[3].name + "大学は3部へ昇格\n-2|\n";
  EXPECT_EQ(career, want);
  const std::string inkare = chronicle_text(dir.file("data/kako/nenpyou_inkare.dat"));
  EXPECT_EQ(std::count(inkare.begin(), inkare.end(), '\n'), 4 * 11 + 1);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    EXPECT_EQ(flag(GF_TAIKOUSEN_POINTS, u), 0);
    EXPECT_EQ(flag(GF_TAIKOUSEN_PLACE, u), 0);
    EXPECT_EQ(flag(GF_TAIKOUSEN_DIVISION_YEARS + 100 * (u % 4), u), 1);
  }
}

TEST_F(MeetCompute, DivisionsOtherThanFourOfTenAreRefused) {
  EXPECT_TRUE(league_divisions_valid());
  flag(GF_TAIKOUSEN_DIVISION, 0) = 2;
  EXPECT_FALSE(league_divisions_valid());
  flag(GF_TAIKOUSEN_DIVISION, 0) = 0;
  EXPECT_FALSE(league_divisions_valid());
}

}  // namespace
