// The New-Year rules case by case: the triggers on the stage-start ranking, the
// call, hold, push and start-dash terms of a row, the automatic push's
// exception and the dash draw's threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kit/kit.h"
#include "relay_test_util.h"
#include "univ_ekiden/newyear.h"
#include "world/world.h"

namespace {

class NewYearRules : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start();
    build_relay_world(31);
    stage_instruction_defaults_fill();
    std::memset(call_request, 0, sizeof call_request);
    std::memset(front_push_fired, 0, sizeof front_push_fired);
    std::memset(front_hold_fired, 0, sizeof front_hold_fired);
    std::memset(eikyou_table, 0, sizeof eikyou_table);
    player_univ = -1;  // no page comes up
    race_stage_count = 2;
    course_rows[0] = course_rows[1] = 200;
    call_row[1] = 194;
  }
  void TearDown() override { relay_kit_stop(); }
  relay_game_dir dir;
};

// Ranking of universities 0..39 by the totals given (u's total = 1000 + totals[u]).
void rank_by(const double* extra, int count) {
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].race_total = u < count ? 1000.0 + extra[u] : NOT_RUNNING_KEY;
  ekiden01_stage_start_order(1);
}

TEST_F(NewYearRules, TriggersJudgePlaceAndGapStrictly) {
  // 20 entrants 10 s apart in id order: university p is at place p
  double extra[20];
  for (int u = 0; u < 20; ++u) extra[u] = 10.0 * u;
  rank_by(extra, 20);
  ASSERT_EQ(univ_finish_order[19], 19);
  ASSERT_EQ(univ_finish_order[20], 20);  // the first university not in the race
  struct trigger_case {
    int u, place, sec, larger, worse;
    bool fires;
  } cases[] = {
      {9, 9, 0, 1, 1, false},    // exactly at the target place: never, whatever the settings
      {9, 9, 999, 0, 0, false},  //
      {9, 9, 999, 0, 1, false},  // worse, with a gap to itself (0) smaller than 999 s
      {12, 9, 29, 1, 1, true},   // 30 s behind, below the tenth
      {12, 9, 30, 1, 1, false},  // a 30.0 s gap with 30 s fires neither way
      {12, 9, 30, 0, 1, false},  //
      {12, 9, 31, 0, 1, true},   // smaller than 31 s
      {5, 9, 10, 1, 0, true},    // above the tenth, 40 s ahead
      {5, 9, 10, 1, 1, false},   // but not worse
      {5, 19, 0, 1, 0, true},    // target 20 is index 19, the last entrant
      {19, 19, 0, 1, 1, false},  // the last entrant himself
      {19, 25, 999, 1, 0, true},  // a non-entrant's total is always far larger
      {19, 25, 999, 0, 0, false},
      {3, -1, 0, 1, 1, false},   // a place outside 0..39 never fires
      {3, 40, 0, 1, 0, false},
  };
  for (const trigger_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "u " << c.u << " place " << c.place << " sec " << c.sec << " larger "
                                    << c.larger << " worse " << c.worse);
    int p = 0;
    while (univ_finish_order[p] != c.u) ++p;
    EXPECT_EQ(ekiden01_trigger(c.u, p, c.place, c.sec, c.larger, c.worse), c.fires);
  }
}

// The runner of university 0 on stage 2; returns his id.
int stage_two_runner() {
  const int id = 0;
  senshu_univ_rec& s = senshu_univ_table[id];
  s.univ_id = 0;
  s.breakaway = s.dropped = 0;
  s.fade_debt = 0;
  return id;
}

// Sum over the stage of what the New-Year terms add to a 20 s row, and the rows they touch.
struct stage_sum {
  double added = 0;
  int first = -1, last = -1;
};
stage_sum run_stage(int id, int k) {
  stage_sum out;
  for (int r = 0; r < course_rows[k]; ++r) {
    const double t = ekiden01_order_effects(id, k, r, 20.0);
    if (std::fabs(t - 20.0) > 1e-12) {
      if (out.first < 0) out.first = r;
      out.last = r;
    }
    out.added += t - 20.0;
  }
  return out;
}

TEST_F(NewYearRules, CallSavesMidStageAndReleasesBeforeTheEnd) {
  const int id = stage_two_runner();
  call_request[0][1] = 1;
  struct size_case {
    int size;
    double net;
  } cases[] = {{0, 10.0}, {1, 0.0}, {2, -10.0}};
  for (const size_case& c : cases) {
    SCOPED_TRACE(c.size);
    call_size[0][1] = c.size;
    std::memset(&eikyou_table[id], 0, sizeof(eikyou_rec));
    const stage_sum st = run_stage(id, 1);
    EXPECT_NEAR(st.added, c.net, 1e-9);
    EXPECT_EQ(st.first, 101);  // saving rows 101..115
    EXPECT_EQ(st.last, 198);   // release rows 194..198
    EXPECT_NEAR(eikyou_table[id].front_push, 15.0, 1e-9);
    EXPECT_NEAR(eikyou_table[id].spurt, c.net - 15.0, 1e-9);
    const senshu_univ_rec& s = senshu_univ_table[id];
    EXPECT_EQ(s.breakaway, 1);
    EXPECT_EQ(s.breakaway_row, 194);
    EXPECT_EQ(s.dropped_row, 109);  // the drop's row follows the saving up to half + 9
  }
  // the saving and release windows row by row
  for (int r : {100, 101, 115, 116, 193, 194, 198, 199}) {
    const double t = ekiden01_order_effects(id, 1, r, 20.0);
    const bool saving = r >= 101 && r <= 115, release = r >= 194 && r <= 198;
    EXPECT_EQ(t != 20.0, saving || release) << r;
  }
}

TEST_F(NewYearRules, HoldSlowsTheFirstHalfAndWinsItBackInTheLastThird) {
  const int id = stage_two_runner();
  front_hold_fired[0][1] = 1;
  const double back = 0.45 * 66 / 58;
  for (int rec : {1, 0}) {
    SCOPED_TRACE(rec);
    front_hold_recover[0][1] = rec;
    for (int r = 1; r < 200; ++r) {
      const double t = ekiden01_order_effects(id, 1, r, 20.0);
      double want = 20.0;
      if (r < 100) want += 0.3;
      else if (rec == 0) want += 0.3;
      else if (r >= 134 && r <= 191) want -= back;
      ASSERT_NEAR(t, want, 1e-12) << r;
    }
    const senshu_univ_rec& s = senshu_univ_table[id];
    EXPECT_EQ(rec == 1 ? s.breakaway : s.dropped, 1);
  }
}

TEST_F(NewYearRules, BothFiredPushesOnlyAndTheAutomaticPushIsSkipped) {
  const int id = stage_two_runner();
  front_push_fired[0][1] = front_hold_fired[0][1] = 1;
  front_push_wave[0][1] = 1;
  rand_seed(5);
  const double t = ekiden01_order_effects(id, 1, 1, 20.0);
  rand_seed(5);
  const double d = (rand_upto(15) + 5) * 0.1;
  EXPECT_DOUBLE_EQ(t, 20.0 - d);  // no hold term
  EXPECT_EQ(front_hold_fired[0][1], 1);
  EXPECT_EQ(senshu_univ_table[id].breakaway, 1);
  EXPECT_EQ(senshu_univ_table[id].dropped, 0);
  EXPECT_DOUBLE_EQ(senshu_univ_table[id].fade_debt, 0.5 * d);
  front_push_wave[0][1] = 0;
  senshu_univ_table[id].fade_debt = 0;
  rand_seed(5);
  ekiden01_order_effects(id, 1, 1, 20.0);
  EXPECT_DOUBLE_EQ(senshu_univ_table[id].fade_debt, 2 * d);
  EXPECT_TRUE(ekiden01_order_fired(id, 1));
  front_push_fired[0][1] = 0;
  EXPECT_TRUE(ekiden01_order_fired(id, 1));
  front_hold_fired[0][1] = 0;
  EXPECT_FALSE(ekiden01_order_fired(id, 1));
}

// A two-stage race of three universities whose stage-2 runners run alone behind
// the target (target place 0): the automatic push acts unless an order fired.
TEST_F(NewYearRules, AutomaticPushOnlyWithoutAFiredOrder) {
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].in_ekiden01 = u < 3;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) relay_set_entry(senshu_univ_table[i], URACE_EKIDEN01, NOT_RUN);
  for (int u = 0; u < 3; ++u)
    for (int k = 0; k < 2; ++k) {
      senshu_univ_rec& s = senshu_univ_table[u * SENSHU_PER_UNIV + k];
      s.grade = 1;
      for (int y = 0; y < 4; ++y) s.race_history[URACE_EKIDEN01].stage_or_entry[y] = NOT_RUN;
      relay_set_entry(s, URACE_EKIDEN01, k);
      s.temper = 99;
      s.curve_a = 6e-7;
      s.curve_b = 0.16 + 0.01 * u;  // 30 s and more apart: no packs
      univ_table[u].target_place = 0;
    }
  for (int r = 0; r < 200; ++r) course_elevation[0][r] = course_elevation[1][r] = 0.0;
  weather_class = wind_class = 0;
  for (bool ordered : {false, true}) {
    SCOPED_TRACE(ordered);
    vacation_active = 1;
    rand_seed(9);
    ekiden01_prerace();
    if (ordered) {  // a hold for the last university that fires: it is behind the first by far
      front_hold_order[2][1] = 1;
      front_hold_place[2][1] = 0, front_hold_place_worse[2][1] = 1, front_hold_gap_larger[2][1] = 1;
      front_hold_gap_sec[2][1] = 0;
    }
    relay_race_setup(relay_ekiden01);
    for (int k = 0; k < 2; ++k) {
      relay_stage_setup(relay_ekiden01, k);
      for (int r = 0; r < 200; ++r) relay_row(relay_ekiden01, k, r);
    }
    const eikyou_rec& e = eikyou_table[2 * SENSHU_PER_UNIV + 1];
    EXPECT_EQ(front_hold_fired[2][1], ordered ? 1 : 0);
    // the hold's 0.3 s a row over the first half alone, or the automatic push's gains
    if (ordered)
      EXPECT_NEAR(e.front_push, 30.0, 1e-9);
    else
      EXPECT_LT(e.front_push, -1.0);
    // the second university has no order and pushes either way
    EXPECT_LT(eikyou_table[SENSHU_PER_UNIV + 1].front_push, -1.0);
  }
}

// A seed whose first rand_upto(9999) is v.
uint32_t seed_drawing(int v) {
  for (uint32_t seed = 1;; ++seed) {
    rand_seed(seed);
    if (rand_upto(9999) == v) return seed;
  }
}

TEST_F(NewYearRules, StartDashDrawAndEffect) {
  const int id = stage_two_runner();
  senshu_univ_rec& s = senshu_univ_table[id];
  // the draw's threshold: temper 99 dashes below 303 in 10000, temper 1 below 4
  struct dash_case {
    int temper, draw, on;
  } cases[] = {{99, 302, 1}, {99, 303, 0}, {1, 3, 1}, {1, 4, 0}};
  for (const dash_case& c : cases) {
    s.temper = c.temper;
    rand_seed(seed_drawing(c.draw));
    ekiden01_order_effects(id, 0, 0, 20.0);
    EXPECT_EQ(start_dash_on[0], c.on) << c.temper << " " << c.draw;
  }
  // the effect: 5 s a row off, never below 1.0 s; only rows 1..5
  start_dash_on[0] = 1;
  start_pack_pace = 18.0;
  EXPECT_DOUBLE_EQ(ekiden01_order_effects(id, 0, 1, 20.0), 15.0);
  EXPECT_DOUBLE_EQ(ekiden01_order_effects(id, 0, 2, 3.0), 1.0);
  EXPECT_DOUBLE_EQ(ekiden01_order_effects(id, 0, 6, 20.0), 20.0);
  EXPECT_EQ(s.breakaway, 1);
  EXPECT_EQ(s.breakaway_row, 1);
  EXPECT_NEAR(eikyou_table[id].front_push, -7.0, 1e-12);
  // no pack 1 at the start: no effect and no trance draw
  start_pack_pace = -1.0;
  rand_seed(3);
  EXPECT_DOUBLE_EQ(ekiden01_order_effects(id, 0, 1, 20.0), 20.0);
  const int next = rand_upto(1 << 30);
  rand_seed(3);
  EXPECT_EQ(next, rand_upto(1 << 30));
}

TEST_F(NewYearRules, StartUpDefaultsFillEveryRow) {
  for (auto* t : {&front_push_place, &front_hold_gap_sec}) std::memset(*t, 0, sizeof *t);
  stage_instruction_defaults_fill();
  struct row {
    int32_t (*t)[MAX_STAGES];
    int32_t v;
  } rows[] = {{front_push_place, 9}, {front_push_gap_larger, 1}, {front_push_gap_sec, 30},
              {front_push_place_worse, 1}, {front_hold_place, 10}, {front_hold_gap_larger, 1},
              {front_hold_gap_sec, 60}, {front_hold_place_worse, 0}};
  for (const row& r : rows)
    for (int i : {0, 39, STAGE_ORDER_ROWS - 1})
      for (int k : {0, 19}) EXPECT_EQ(r.t[i][k], r.v);
}

}  // namespace
