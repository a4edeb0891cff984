// Stage places and stage records of one stage: ties, a time equal to a record,
// a new record and the comparison file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kit/headless.h"
#include "kit/kit.h"
#include "relay_test_util.h"
#include "univ_ekiden/relay_results.h"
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
