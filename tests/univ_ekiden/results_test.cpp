// Stage places and stage records of one stage: ties, a time equal to a record,
// a new record and the comparison file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "kit/headless.h"
#include "kit/kit.h"
#include "relay_test_util.h"
#include "univ_ekiden/relay_results.h"
#include "univ_ekiden/relay_view.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

class RelayResults : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start();
    build_relay_world(31);
    race_stage_count = 1;
    course_rows[0] = 3;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) senshu_univ_table[i].running = 0;
    hikakukiroku_reset();
    fs::create_directories(dir.file("data/kako/ekiden10"));
    kukan_shin_flags[0] = 0;
  }
  void TearDown() override { relay_kit_stop(); }
  // Runner `id` ran stage 1 in `t` seconds, his rows t / 3 each.
  void ran(int id, double t) {
    senshu_univ_rec& s = senshu_univ_table[id];
    s.running = 1;
    relay_set_entry(s, URACE_EKIDEN10, 0);
    *relay_time_slot(s, URACE_EKIDEN10) = t;
    for (int r = 0; r < 3; ++r) s.stage_times[s.grade - 1][r] = t / 3;
  }
  relay_game_dir dir;
};

TEST_F(RelayResults, EqualTimesArePlacedByIdAndAnEqualRecordStaysAhead) {
  rekidai_univ_stage_top10_entry& top = rekidai_univ_stage_top10[URACE_EKIDEN10];
  top.time[0][0] = 1500;  // the stage record, 25:00
  top.year[0][0] = 1;
  ran(85, 1500.9);  // the same whole seconds as the record
  ran(44, 1500.9);  // the same time: the lower id is placed first
  ran(122, 1530.0);
  relay_stage_close(relay_ekiden10, 0);
  EXPECT_EQ(*relay_place_slot(senshu_univ_table[44], URACE_EKIDEN10), 0);
  EXPECT_EQ(*relay_place_slot(senshu_univ_table[85], URACE_EKIDEN10), 1);
  EXPECT_EQ(*relay_place_slot(senshu_univ_table[122], URACE_EKIDEN10), 2);
  EXPECT_EQ(kukan_shin_flags[0], 0);
  EXPECT_EQ(top.year[0][0], 1);  // the holder stays ahead
  EXPECT_EQ(top.time[0][1], 1500);
  EXPECT_EQ(std::memcmp(top.runner[0][1], senshu_univ_table[44].name, NAME_LEN), 0);
  EXPECT_EQ(std::memcmp(top.runner[0][2], senshu_univ_table[85].name, NAME_LEN), 0);
  EXPECT_EQ(top.time[0][3], 1530);
  EXPECT_FALSE(fs::exists(dir.file("data/kako/ekiden10/hikakukiroku.dat")));
}

TEST_F(RelayResults, ANewRecordSetsItsFlagAndTheComparisonRows) {
  rekidai_univ_stage_top10_entry& top = rekidai_univ_stage_top10[URACE_EKIDEN10];
  top.time[0][0] = 1500;
  for (int j = 1; j < 10; ++j) top.time[0][j] = 1500 + j;
  ASSERT_EQ(senshu_univ_table[200].grade, 1);
  ran(200, 1499.5);  // a first-year
  ran(201, 1600.0);  // slower than the whole top ten: does not enter
  relay_stage_close(relay_ekiden10, 0);
  EXPECT_EQ(kukan_shin_flags[0], 1);
  EXPECT_EQ(top.time[0][0], 1499);
  EXPECT_EQ(top.time[0][1], 1500);
  EXPECT_EQ(top.time[0][9], 1508);  // the old tenth dropped out
  const univ_rec& u = univ_table[senshu_univ_table[200].univ_id];
  EXPECT_EQ(u.stage_records[URACE_EKIDEN10].time[0], 1499);
  EXPECT_EQ(u.freshman_stage_records[URACE_EKIDEN10].time[0], 1499);
  EXPECT_EQ(rekidai_univ_freshman_stage[URACE_EKIDEN10].time[0], 1499);
  EXPECT_DOUBLE_EQ(hikakukiroku.stage_record_rows[0][0], 1499.5 / 3);
  EXPECT_EQ(hikakukiroku.stage_record_years[0], game_year);
  // written once the race closes: a race stopped midway leaves the file as it was
  EXPECT_FALSE(fs::exists(dir.file("data/kako/ekiden10/hikakukiroku.dat")));
}

}  // namespace

namespace {

TEST_F(RelayResults, FameNearTheCeilingIsHeldThereNotWrapped) {
  int32_t points[UNIV_COUNT] = {};
  points[0] = 50000;  // the winner's prize
  points[1] = -2000;
  for (int p = 0; p < UNIV_COUNT; ++p) univ_finish_order[p] = p;
  univ_table[0].meisei = 2147480000 - 10;
  univ_table[1].meisei = 1000;
  relay_close_fame(relay_ekiden10, points);  // no runner ran: no stage prizes
  EXPECT_EQ(univ_table[0].meisei, 2147480000);
  EXPECT_EQ(univ_table[1].meisei, -1000);
}

}  // namespace

namespace {

// A relay in which no university ran: nobody wins, appears, sets a record or
// keeps a seed.
TEST_F(RelayResults, ARaceWithoutUniversitiesHasNoWinnerRecordOrSeed) {
  const univ_relay_desc& d = relay_ekiden11;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_table[u].in_ekiden11 = 0;
    univ_table[u].seed_ekiden11 = 1;
    univ_table[u].race_total = d.absent_total;
  }
  rekidai_univ_course_records[d.kind].time = 400000;  // an old no-time value above the absent total
  taikai_shin_flag = 0;
  relay_close_histories_and_order(d);
  relay_close_meet_record(d);
  relay_close_team_records(d);
  relay_close_seeds(d);
  EXPECT_EQ(taikai_shin_flag, 0);
  EXPECT_EQ(rekidai_univ_course_records[d.kind].time, 400000);
  EXPECT_FALSE(fs::exists(dir.file("data/kako/ekiden11/hikakukiroku.dat")));
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = univ_table[u];
    EXPECT_EQ(t.race_place_history[d.kind].place[0], -1) << u;
    EXPECT_EQ(t.ekiden_totals[d.kind].wins, 0) << u;
    EXPECT_EQ(t.ekiden_totals[d.kind].appearances, 0) << u;
    EXPECT_EQ(t.seed_ekiden11, 0) << u;
  }
}

}  // namespace

namespace {

// The race close over a crafted New-Year field of two stages: six
// universities ran, two of them with equal totals, the other 34 are absent
// with equal no-time totals; their order, histories, best totals and places,
// wins, new targets, fame with the stage winners' prizes and the best-time
// ranks, after the stage closes that set the first-year all-time record.
TEST_F(RelayResults, RaceCloseOverACraftedField) {
  const univ_relay_desc& d = relay_ekiden01;
  fs::create_directories(dir.file("data/kako/ekiden01"));
  race_stage_count = 2;
  course_rows[0] = course_rows[1] = 3;
  game_year = 7;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    s.univ_id = i / SENSHU_PER_UNIV;
    s.grade = 2;
    relay_set_entry(s, d.kind, NOT_RUN);
    *relay_place_slot(s, d.kind) = 9;
    s.best_5000 = s.best_10000 = s.best_half = 5000;
  }
  rekidai_univ_freshman_stage_entry& fr = rekidai_univ_freshman_stage[d.kind];
  fr.time[0] = fr.time[1] = 1500;
  fr.year[0] = fr.year[1] = 1;
  // Stage 1: runner 120 of university 3 wins, then two first-years; stage 2:
  // university 3 again, a first-year level with the record after truncation.
  struct run {
    int id, stage, grade;
    double time;
  } runs[] = {{121, 0, 2, 1400.0}, {201, 0, 1, 1450.7}, {41, 0, 1, 1460.0},
              {122, 1, 3, 1380.0}, {202, 1, 1, 1500.9}, {42, 1, 2, 1390.0}};
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) senshu_univ_table[i].running = 0;
    for (const run& r : runs) {
      if (r.stage != k) continue;
      senshu_univ_rec& s = senshu_univ_table[r.id];
      s.grade = r.grade;
      s.running = 1;
      relay_set_entry(s, d.kind, k);
      *relay_time_slot(s, d.kind) = r.time;
      for (int row = 0; row < 3; ++row) s.stage_times[s.grade - 1][row] = r.time / 3;
    }
    relay_stage_close(d, k);
  }
  EXPECT_EQ(fr.time[0], 1450);
  EXPECT_EQ(fr.year[0], 7);
  EXPECT_EQ(std::memcmp(fr.runner[0], senshu_univ_table[201].name, NAME_LEN), 0);
  EXPECT_EQ(std::memcmp(fr.univ[0], univ_table[5].name, NAME_LEN), 0);
  EXPECT_EQ(fr.time[1], 1500);  // an equal time leaves the record
  EXPECT_EQ(fr.year[1], 1);
  EXPECT_EQ(*relay_place_slot(senshu_univ_table[121], d.kind), 0);
  EXPECT_EQ(*relay_place_slot(senshu_univ_table[122], d.kind), 0);

  // The totals: 5 first, 1 and 2 level (1 ahead), then 3, 0, 4; the absent after them.
  const double totals[6] = {5000.0, 4000.0, 4000.0, 4500.9, 6000.0, 3999.5};
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    t.in_ekiden01 = u < 6;
    t.race_total = u < 6 ? totals[u] : d.absent_total;
    t.best_totals[d.kind] = 9000;
    t.best_total_years[d.kind] = 2;
    t.ekiden_totals[d.kind] = {0, 0, 30};
    t.target_place = 10 + u;
    t.meisei = 1000;
  }
  univ_table[5].best_totals[d.kind] = 3999;  // equal: kept
  univ_table[3].best_totals[d.kind] = 4500;
  univ_table[1].ekiden_totals[d.kind].best_place = 0;
  univ_table[2].ekiden_totals[d.kind].best_place = 3;  // one better
  univ_table[3].ekiden_totals[d.kind].best_place = 2;
  univ_table[7].ekiden_totals[d.kind].best_place = 20;  // absent: kept
  relay_close_histories_and_order(d);
  relay_close_team_records(d);
  std::vector<int> order = {5, 1, 2, 3, 0, 4};
  for (int u = 6; u < UNIV_COUNT; ++u) order.push_back(u);
  EXPECT_EQ(std::vector<int>(univ_finish_order, univ_finish_order + UNIV_COUNT), order);
  const int32_t best_total[8] = {5000, 4000, 4000, 4500, 6000, 3999, 9000, 9000};
  const int32_t best_year[8] = {7, 7, 7, 2, 7, 2, 2, 2};
  const int32_t best_place[8] = {4, 0, 2, 2, 5, 0, 30, 20};
  for (int u = 0; u < 8; ++u) {
    const univ_rec& t = univ_table[u];
    EXPECT_EQ(t.best_totals[d.kind], best_total[u]) << u;
    EXPECT_EQ(t.best_total_years[d.kind], best_year[u]) << u;
    EXPECT_EQ(t.ekiden_totals[d.kind].best_place, best_place[u]) << u;
    EXPECT_EQ(t.ekiden_totals[d.kind].wins, u == 5 ? 1 : 0) << u;
    EXPECT_EQ(t.ekiden_totals[d.kind].appearances, u < 6 ? 1 : 0) << u;
    const int position = static_cast<int>(std::find(order.begin(), order.end(), u) - order.begin());
    EXPECT_EQ(t.race_place_history[d.kind].place[0], u < 6 ? position : -1) << u;
  }
  EXPECT_EQ(univ_table[2].race_place_history[d.kind].place[0], 2);

  // New targets: the old ones kept for the race, the top ten drawn in order.
  rand_seed(314);
  relay_close_targets(d);
  rand_seed(314);
  for (int p = 0; p < UNIV_COUNT; ++p) {
    const int u = order[p];
    EXPECT_EQ(target_place_in_race[u], 10 + u) << u;
    const int want = p < 10 ? std::max(p - 1 - rand_upto(4), 0) : 9;
    EXPECT_EQ(univ_table[u].target_place, want) << "position " << p;
  }

  // Fame: the line of each position, the 8th line once more per stage won.
  int32_t points[UNIV_COUNT];
  for (int p = 0; p < UNIV_COUNT; ++p) points[p] = 1000 - 10 * p;
  relay_close_fame(d, points);
  EXPECT_EQ(univ_table[5].meisei, 1000 + 1000);
  EXPECT_EQ(univ_table[2].meisei, 1000 + 980);
  EXPECT_EQ(univ_table[3].meisei, 1000 + 970 + 2 * 930);  // won both stages
  EXPECT_EQ(univ_table[39].meisei, 1000 + 610);

  // Best-time ranks of stage 1: each team's first runner of the stage in id
  // order; level times by team slot; teams without a runner after them.
  senshu_univ_table[120].best_5000 = 900;  // university 3's later runner 121 does not count
  relay_set_entry(senshu_univ_table[120], d.kind, 0);
  senshu_univ_table[41].best_5000 = 800;
  senshu_univ_table[201].best_5000 = 800;
  senshu_univ_table[121].best_5000 = 700;
  relay_close_best_time_ranks(relay_live_source(d));
  EXPECT_EQ(stage_rank_5000[1][0], 0);
  EXPECT_EQ(stage_rank_5000[5][0], 1);
  EXPECT_EQ(stage_rank_5000[3][0], 2);
  EXPECT_EQ(stage_rank_5000[0][0], 3);
  EXPECT_EQ(stage_rank_5000[178][0], 178);
  EXPECT_EQ(stage_rank_half[1][1], 0);  // stage 2: universities 1, 3 and 5 level
  EXPECT_EQ(stage_rank_half[3][1], 1);
  EXPECT_EQ(stage_rank_half[5][1], 2);
}

}  // namespace
