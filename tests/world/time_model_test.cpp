// The runner time model against its reference values, and the grading ladders
// at their boundaries.
#include <gtest/gtest.h>

#include <cstring>

#include "world/world.h"

namespace {

// One row of the reference table: a computed value, what it must equal and the allowed absolute
// error, with `what` naming the row when it fails.
struct timed_case {
  const char* what;
  double value;
  double expected;
  double tolerance;
};

TEST(TimeModel, ReferenceValues) {
  // The tenacity rows pin the penalty as (99 − tenacity) times a per-distance factor: tenacity 1
  // gives 98 factors, 50 gives 49 and 99 gives none, and below 15000 m the penalty is zero
  // whatever the tenacity. The spurt rows fit spurt × (−16/49): 49 gives −16 and 98 gives −32,
  // which is eight steps of −4.
  const timed_case cases[] = {
      {"base 1500 m", distance_base_time(1500), 45.941, 5e-4},
      {"base 5000 m", distance_base_time(5000), 38.599, 5e-4},
      {"base 10000 m", distance_base_time(10000), 29.999, 5e-4},
      {"base half", distance_base_time(21097.5), 70.339, 5e-4},
      {"base marathon", distance_base_time(42195), 155.166, 5e-4},
      // the linear term vanishes at 10000 m from either side
      {"base just under 10000 m", distance_base_time(9999.999999), distance_base_time(10000), 1e-6},
      {"hs 240 s over 1500 m", koukou_time_correct(240, 1500), 267.243, 5e-4},
      {"hs 250 s over 1500 m", koukou_time_correct(250, 1500), 340.628, 5e-4},
      {"hs 1800 s over 10000 m", koukou_time_correct(1800, 10000), 1927.587, 5e-4},
      {"hs below the curve is unchanged", koukou_time_correct(200, 1500), 200, 0},
      {"hs on the reference curve", koukou_time_correct(224.63950148795863, 1500), 224.63950148795863, 1e-9},
      {"tenacity 1 over half", tenacity_penalty_for(21097.5, 1), 98 * 1.8665819387755103, 1e-9},
      {"tenacity 50 over marathon", tenacity_penalty_for(42195, 50), 49 * 8.32500030612245, 1e-9},
      {"tenacity 0 at 15000 m", tenacity_penalty_for(15000, 0), 99 * 0.00001 * 3.0 / 98, 1e-12},
      {"tenacity at 14999.999 m", tenacity_penalty_for(14999.999, 1), 0, 0},
      {"tenacity at 10000 m", tenacity_penalty_for(10000, 1), 0, 0},
      {"tenacity 99 at marathon", tenacity_penalty_for(42195, 99), 0, 0},
      {"spurt 49", spurt_bonus_for(49), -16.0, 1e-12},
      {"spurt 98 = 8 rows of the step", spurt_bonus_for(98), 8 * spurt_step_factor() * 98 / 98, 1e-12},
      {"step factor", spurt_step_factor(), -4.0, 0},
  };
  // EXPECT rather than ASSERT, so every row is checked even after one fails.
  for (const timed_case& c : cases) EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.what;
}

// Writes runner 5 of the global table directly; the values stay there after the test ends.
TEST(TimeModel, RecordFunctionsReadTheRunner) {
  senshu_univ_rec& r = senshu_univ_table[5];
  r.tenacity = 9;
  r.spurt = 30;
  r.curve_a = 1.2e-7;
  r.curve_b = 0.16;
  // Tenacity 9 leaves 90 factors of the half-marathon rate, following the (99 − tenacity) pattern
  // above.
  EXPECT_DOUBLE_EQ(tenacity_penalty(21097.5, 5), 90 * 1.8665819387755103);
  // the spurt bonus ignores the distance, even below 800 m
  EXPECT_DOUBLE_EQ(spurt_bonus(400, 5), spurt_bonus(42195, 5));
  EXPECT_DOUBLE_EQ(spurt_bonus(400, 5), 30 * (-16.0 / 49));
  double d = 10000;
  // At 10000 m the tenacity penalty is zero, which is the `+ 0` term; the rest is the fitted curve
  // a·d² + b·d plus the spurt bonus and the distance base time.
  double expected = 1.2e-7 * d * d + 0.16 * d + 0 + 30 * (-16.0 / 49) + distance_base_time(d);
  EXPECT_DOUBLE_EQ(univ_theory_time(5, d), expected);

  // The update stores truncated model times: slot 1 holds 10000 m and slot 2 the half marathon.
  // The two ranks are then graded from slots 3 and 4 with the same ladders tested below.
  senshu_univ_theory_update(5);
  EXPECT_EQ(r.theory_times[1], static_cast<int32_t>(expected));
  EXPECT_EQ(r.theory_times[2], static_cast<int32_t>(univ_theory_time(5, 21097.5)));
  EXPECT_EQ(r.speed_rank, univ_speed_class(r.theory_times[3]));
  EXPECT_EQ(r.stamina_rank, univ_stamina_class(r.theory_times[4]));
}

struct class_case {
  const char* what;
  int got;
  int expected;
};

// Each pair of rows straddles a rung. Speed and stamina classes grow with the time, so 226 s is
// class 0 and 227 s class 1. ability_rank runs the other way: 97 gives 0, and 19 or below gives 5.
TEST(Grading, Boundaries) {
  const class_case cases[] = {
      {"speed 226", univ_speed_class(226), 0},        {"speed 227", univ_speed_class(227), 1},
      {"speed 236", univ_speed_class(236), 1},        {"speed 237", univ_speed_class(237), 2},
      {"speed 249", univ_speed_class(249), 3},        {"speed 252", univ_speed_class(252), 4},
      {"speed 253", univ_speed_class(253), 5},        {"stamina 7763", univ_stamina_class(7763), 0},
      {"stamina 7764", univ_stamina_class(7764), 1},  {"stamina 9853", univ_stamina_class(9853), 2},
      {"stamina 10674", univ_stamina_class(10674), 3}, {"stamina 10884", univ_stamina_class(10884), 4},
      {"stamina 10885", univ_stamina_class(10885), 5}, {"hs 1500 262", koukou_1500_class(262), 0},
      {"hs 1500 263", koukou_1500_class(263), 1},     {"hs 1500 362", koukou_1500_class(362), 4},
      {"hs 1500 363", koukou_1500_class(363), 5},     {"hs 10000 2029", koukou_10000_class(2029), 0},
      {"hs 10000 2030", koukou_10000_class(2030), 1}, {"hs 10000 2688", koukou_10000_class(2688), 4},
      {"hs 10000 2689", koukou_10000_class(2689), 5}, {"power -247", base_power_class(-247), 0},
      {"power -246", base_power_class(-246), 1},      {"power -1", base_power_class(-1), 2},
      {"power 0", base_power_class(0), 3},            {"power 698", base_power_class(698), 4},
      {"power 699", base_power_class(699), 5},        {"ability 97", ability_rank(97), 0},
      {"ability 96", ability_rank(96), 1},            {"ability 80", ability_rank(80), 1},
      {"ability 79", ability_rank(79), 2},            {"ability 60", ability_rank(60), 2},
      {"ability 40", ability_rank(40), 3},            {"ability 20", ability_rank(20), 4},
      {"ability 19", ability_rank(19), 5},            {"ability 1", ability_rank(1), 5},
  };
  for (const class_case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // Class 0 is S and 5 is E; a class past 5, such as 42, still yields E.
  EXPECT_STREQ(rank_letter(0), "S");
  EXPECT_STREQ(rank_letter(5), "E");
  EXPECT_STREQ(rank_letter(42), "E");
}

TEST(Grading, RunnerRanksFromRecords) {
  senshu_univ_rec& u = senshu_univ_table[7];
  u.theory_times[3] = 226;
  u.theory_times[4] = 10884;
  // 226 is the top of speed class 0 and 10884 the top of stamina class 4, as in the Boundaries
  // test, so the record functions grade the stored slots on the same ladders.
  EXPECT_EQ(senshu_univ_speed_rank(7), 0);
  EXPECT_EQ(senshu_univ_stamina_rank(7), 4);
  u.theory_times[3] = 227;
  u.theory_times[4] = 10885;
  EXPECT_EQ(senshu_univ_speed_rank(7), 1);
  EXPECT_EQ(senshu_univ_stamina_rank(7), 5);

  // base power: b = 1600 gives the quadratic 918; the two parts are cut separately
  u.curve_b = 0.16005;
  for (int d : {-247, -246, 698, 699}) {
    // The added 0.5 puts a × 1e9 midway between integers, so the value read back is d whichever
    // way the two parts are cut.
    u.curve_a = (d + 918 + 0.5) * 1e-9;
    EXPECT_EQ(base_power_value(7), d);
  }
  u.curve_a = (698 + 918 + 0.5) * 1e-9;
  EXPECT_EQ(base_power_rank(7), 4);
  u.curve_a = (699 + 918 + 0.5) * 1e-9;
  EXPECT_EQ(base_power_rank(7), 5);
  // Copying runner 7 into the last-race table before zeroing curve_a lets the last-race rank keep
  // class 5 while the current rank moves.
  std::memcpy(&last_senshu_univ_table[7], &u, sizeof u);
  u.curve_a = 0;
  EXPECT_EQ(base_power_rank_last_race(7), 5);
  EXPECT_NE(base_power_rank(7), 5);

  // high-school: a runner exactly on the 1500 m reference curve keeps his raw time
  senshu_koukou_rec& k = senshu_koukou_table[11];
  // With curve_a zero, the curve time at 1500 m is curve_b × 1500, so each curve_b below sets that
  // time directly.
  k.curve_a = 0;
  k.curve_b = 262.9 / 1500;  // raw 262.9 s, above the curve: corrected upward
  EXPECT_GT(koukou_model_time(11, 1500), 262.9);
  k.curve_b = 224.0 / 1500;  // below the curve: unchanged, S
  EXPECT_DOUBLE_EQ(koukou_model_time(11, 1500), 224.0);
  EXPECT_EQ(senshu_koukou_1500_rank(11), 0);
  // on the university scale the raw curve time is graded: 240 s is class 2 (B)
  k.curve_b = 240.5 / 1500;
  // 240.5 s lies between 237 and 248, which is speed class 2 on the university ladder, and the
  // update writes that same class into speed_rank.
  EXPECT_EQ(senshu_koukou_speed_rank_univ(11), 2);
  senshu_koukou_rank_update_univ_scale(11);
  EXPECT_EQ(k.speed_rank, 2);
  // This makes the curve time over 42195 m equal 10000.5, which falls in stamina class 3.
  k.curve_b = 10000.5 / 42195;
  EXPECT_EQ(senshu_koukou_stamina_rank_univ(11), 3);
}

// Each curve_b sits half a step inside its index: (curve_b − 0.145) × 10000 gives 0.5 for index 0
// and −0.5 for −1, so the floor decides each case and rounding error does not. Indices outside
// 0..250 give −1 km.
TEST(Grading, SuitedDistance) {
  struct {
    double curve_b;
    int km;
  } cases[] = {
      {0.14495, -1},  // index -1
      {0.14505, 5},   // index 0
      {0.14585, 5},   // index 8
      {0.14595, 6},   // index 9
      {0.15655, 10},  // index 115
      {0.16505, 23},  // index 200
      {0.16635, 27},  // index 213
      {0.16645, 29},  // index 214
      {0.17005, 29},  // index 250
      {0.17015, -1},  // index 251
  };
  for (auto& c : cases) {
    senshu_univ_table[3].curve_b = c.curve_b;
    EXPECT_EQ(suited_distance(3), c.km) << c.curve_b;
  }
  // No index from 0 to 250 maps to 18, 20, 25 or 28 km.
  for (int km : {18, 20, 25, 28})
    for (int i = 0; i <= 250; ++i) EXPECT_NE(suited_distance_km[i], km) << i;
}

}  // namespace
