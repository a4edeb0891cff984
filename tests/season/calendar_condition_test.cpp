// The calendar with its weather and wind bands, and the per-turn condition,
// injury and fatigue rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kit/kit.h"
#include "season/calendar.h"
#include "season/condition.h"
#include "season/season_settings.h"
#include "season_world.h"
#include "world/world.h"

namespace {

// ---- calendar ------------------------------------------------------------------

TEST(SeasonCalendar, WeatherBandsCountTheirPercentagesPerMonth) {
  // Per month, how many of the 100 draws give 適温, 小暑, 中暑, 酷暑, 極寒.
  const int expected[12][5] = {
      {60, 10, 0, 0, 30}, {70, 20, 0, 0, 10}, {45, 50, 0, 0, 5}, {10, 70, 20, 0, 0},
      {3, 67, 30, 0, 0},  {0, 30, 60, 10, 0}, {0, 10, 60, 30, 0}, {0, 10, 60, 30, 0},
      {0, 30, 60, 10, 0}, {0, 70, 25, 5, 0},  {30, 65, 5, 0, 0},  {80, 10, 0, 0, 10},
  };
  // Each of the 100 draw values 0..99 goes through weather_for_draw once per month, so each
  // class's count equals its band width in percent. The returned class is used directly as an
  // index here, so it must fall in 0..4.
  for (int m = 1; m <= 12; ++m) {
    int count[5] = {};
    for (int r = 0; r < 100; ++r) count[weather_for_draw(m, r)]++;
    for (int c = 0; c < 5; ++c) EXPECT_EQ(count[c], expected[m - 1][c]) << "month " << m << " class " << c;
  }
}

// Each case pins a draw value on one side of a band edge. The bands are not laid out in class
// order: in month 1, draws 0..29 give class 4, 30..89 give class 0 and 90..99 give class 1, which
// matches the 30, 60 and 10 of the table above.
TEST(SeasonCalendar, WeatherBandEdges) {
  struct {
    int month, r, cls;
  } cases[] = {
      {1, 29, 4}, {1, 30, 0}, {1, 89, 0}, {1, 90, 1}, {3, 4, 4},  {3, 5, 0},  {3, 50, 1}, {4, 9, 0},
      {4, 10, 1}, {4, 80, 2}, {5, 2, 0},  {5, 3, 1},  {5, 70, 2}, {6, 29, 1}, {6, 90, 3}, {10, 94, 2},
      {10, 95, 3}, {11, 29, 0}, {11, 95, 2}, {12, 9, 4}, {12, 10, 0}, {12, 90, 1},
  };
  for (auto& c : cases) EXPECT_EQ(weather_for_draw(c.month, c.r), c.cls) << c.month << "/" << c.r;
}

// Wind takes no month argument. Its bands are 0..9 for class 0, 10..69 for class 1, 70..84 for
// class 2, 85..96 for class 3 and 97..99 for class 4.
TEST(SeasonCalendar, WindBandsAreTheSameEveryMonth) {
  struct {
    int r, cls;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {69, 1}, {70, 2}, {84, 2}, {85, 3}, {96, 3}, {97, 4}, {99, 4}};
  for (auto& c : cases) EXPECT_EQ(wind_for_draw(c.r), c.cls) << c.r;
}

// One calendar step: the date before (y, m, d) and the date expected after it (ny, nm, nd).
struct date_case {
  int y, m, d, ny, nm, nd;
};

TEST(SeasonCalendar, DateAdvance) {
  // Days go 5, 15, 25 and then the 5th of the next month. December 25 of year 3 rolls over to
  // January 5 of year 4, as in the first case.
  const date_case cases[] = {{3, 12, 25, 4, 1, 5}, {1, 3, 25, 1, 4, 5}, {2, 4, 5, 2, 4, 15},
                             {2, 4, 15, 2, 4, 25}, {2, 6, 25, 2, 7, 5}};
  // The globals are written directly before each call, because advance_date_and_weather both reads
  // and rewrites game_year, game_month and game_day.
  for (auto& c : cases) {
    game_year = c.y;
    game_month = c.m;
    game_day = c.d;
    advance_date_and_weather();
    EXPECT_EQ(game_year, c.ny);
    EXPECT_EQ(game_month, c.nm);
    EXPECT_EQ(game_day, c.nd);
  }
}

TEST(SeasonCalendar, DrawsWeatherThenWindFromTheNewMonth) {
  // The two draws are taken from a fresh seed, then the seed is reset so the date step sees the
  // same two values. Weather must come from the first draw with the new month (June, not May), and
  // wind from the second.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    rand_seed(seed);
    int r1 = rand_upto(99), r2 = rand_upto(99);
    rand_seed(seed);
    game_year = 1;
    game_month = 5;
    game_day = 25;  // -> 5 June
    advance_date_and_weather();
    EXPECT_EQ(weather_class, weather_for_draw(6, r1));
    EXPECT_EQ(wind_class, wind_for_draw(r2));
  }
}

TEST(SeasonCalendar, SummerResortDatesAreMildAndStillConsumeTwoDraws) {
  const date_case cases[] = {{1, 8, 5, 1, 8, 15}, {1, 8, 15, 1, 8, 25}, {1, 8, 25, 1, 9, 5}};
  for (auto& c : cases)
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      rand_seed(seed);
      rand_upto(99);
      rand_upto(99);
      int next = rand_upto(1000000);
      rand_seed(seed);
      game_year = c.y;
      game_month = c.m;
      game_day = c.d;
      advance_date_and_weather();
      EXPECT_EQ(weather_class, 0);
      EXPECT_EQ(wind_class, 0);
      EXPECT_EQ(rand_upto(1000000), next) << "the forced date must use exactly two draws";
    }
}

// ---- condition, injury, fatigue ---------------------------------------------------

TEST(SeasonCondition, WalkStaysBetweenStabilityAndHundred) {
  // A fixed seed keeps the 2000-step walks the same on every run.
  rand_seed(7);
  for (int stability : {1, 20, 50, 97, 98, 99}) {
    // Each walk starts at its lower end, with condition equal to stability and direction 1
    // (upward).
    int32_t c = stability, dir = 1;
    for (int i = 0; i < 2000; ++i) {
      int32_t before = c, before_dir = dir;
      condition_walk(stability, c, dir);
      ASSERT_GE(c, stability);
      ASSERT_LE(c, 100);
      // The step is measured in the direction held before the call. A walk that reaches an end is
      // clamped and may turn, so the step size is checked only for results strictly between the
      // ends.
      int step = before_dir == 1 ? c - before : before - c;
      if (c != stability && c != 100) {
        ASSERT_GE(step, 5) << "a step is at least 5";
        if (stability >= 98) {
          ASSERT_LE(step, 10);
        }
      }
    }
  }
}

TEST(SeasonCondition, WalkTurnsAtBothEnds) {
  rand_seed(3);
  int32_t c = 52, dir = 0;
  // Direction 0 moves down. From 52, any step of 5 or more overshoots 50, so the walk clamps to
  // the stability and turns to direction 1.
  condition_walk(50, c, dir);  // any step of 5 or more goes below 50
  EXPECT_EQ(c, 50);
  EXPECT_EQ(dir, 1);
  c = 97;
  dir = 1;
  // From 97 going up, any step of 5 or more passes 100, so the walk clamps to 100 and turns to
  // direction 0.
  condition_walk(50, c, dir);
  EXPECT_EQ(c, 100);
  EXPECT_EQ(dir, 0);
}

TEST(SeasonCondition, InjuryThresholdRangeAndHealing) {
  // This sets the default threshold, range and healing values that the checks below assume.
  season_settings_defaults();
  // Below the threshold: never injured, and no draw is made.
  rand_seed(11);
  // This records the value the first draw would return. Seeing the same value after injury_check
  // proves the call made no draw below the threshold.
  int next = rand_upto(1000000);
  rand_seed(11);
  int32_t injured = 0;
  injury_check(49, injured);
  EXPECT_EQ(injured, 0);
  EXPECT_EQ(rand_upto(1000000), next);

  // Fatigue 60 with the defaults: chance 60/501; healing 6/100.
  rand_seed(12);
  // Each iteration tests a fresh runner at fatigue 60 for injury, and an already injured runner at
  // fatigue 0 for healing.
  int hurt = 0, healed = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    int32_t a = 0;
    injury_check(60, a);
    hurt += a;
    int32_t b = 1;
    injury_check(0, b);
    healed += b == 0;
  }
  // With 200000 trials the standard error is under 0.001, so both tolerances are several standard
  // errors wide.
  EXPECT_NEAR(hurt / double(n), 60.0 / 501.0, 0.005);
  EXPECT_NEAR(healed / double(n), 0.06, 0.004);

  // A range below the fatigue injures everyone at or above the threshold.
  kega_range = 40;
  for (int i = 0; i < 100; ++i) {
    int32_t a = 0;
    injury_check(50, a);
    EXPECT_EQ(a, 1);
  }
  // This puts kega_range back to its default so later tests are not affected.
  season_settings_defaults();
}

TEST(SeasonCondition, FatigueRecovery) {
  rand_seed(5);
  // Zero fatigue stays zero whatever the recovery.
  EXPECT_EQ(fatigue_after_recovery(0, 9), 0);
  // With recovery 0, every one of the 100 calls loses exactly 1, so no draw widens the loss.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(fatigue_after_recovery(30, 0), 29);  // recovery 9 -> k 0
  // With recovery 9 the result stays within 20..29, a loss of 1 to 10 from 30.
  for (int i = 0; i < 1000; ++i) {
    int32_t f = fatigue_after_recovery(30, 9);
    ASSERT_GE(f, 20);
    ASSERT_LE(f, 29);
  }
}

TEST(SeasonCondition, TurnPassesUseFatigueBeforeRecoveryAndTestEachRunnerOnce) {
  // A seeded world fills the runner and school tables before the turn runs.
  season_world_build(21);
  kega_threshold = 50;
  kega_range = 0;     // every draw is 0: injured whenever fatigue >= threshold
  kega_kaifuku = 100;  // every injured runner heals
  // Fatigue 50 equals the threshold. The runner is tested on his fatigue before recovery, so he is
  // injured even though recovery then brings him below 50.
  senshu_univ_rec& fresh = senshu_univ_table[5];
  fresh.injured = 0;
  fresh.fatigue = 50;
  fresh.recovery = 99;
  // This runner is already injured. With kega_kaifuku 100 he heals, and his fatigue of 1000 shows
  // that a runner healed this turn is not tested for injury again.
  senshu_univ_rec& hurt = senshu_univ_table[6];
  hurt.injured = 1;
  hurt.fatigue = 1000;
  // The high-school table follows the same rule: fatigue 50 injures him. Recovery 9 then takes
  // exactly 1, leaving 49.
  senshu_koukou_rec& k = senshu_koukou_table[7];
  k.injured = 0;
  k.fatigue = 50;
  k.recovery = 9;
  season_condition_turn();
  EXPECT_EQ(fresh.injured, 1) << "injured on the fatigue before recovery, and not healed in the same turn";
  EXPECT_LT(fresh.fatigue, 50);
  EXPECT_EQ(hurt.injured, 0) << "healed, and not injured again in the same turn";
  EXPECT_EQ(k.injured, 1);
  EXPECT_EQ(k.fatigue, 49);
  // This restores the injury settings changed above.
  season_settings_defaults();
}

TEST(SeasonCondition, RecoveryFacilitiesRaiseTheUniversityFactor) {
  season_world_build(22);
  // In the freshly built world no facility row counts for university 3, so its bonus starts at 0.
  EXPECT_EQ(univ_recovery_bonus(3), 0);
  // Rows 7 and 8 are both owned by university 3, so their effects add to 10 + 5 = 15. University 4
  // owns neither row, and a negative id also gives 0.
  facility_table[7].owned[3] = 1;
  facility_table[7].hirou_kaifuku_kouka = 10;
  facility_table[8].owned[3] = 1;
  facility_table[8].hirou_kaifuku_kouka = 5;
  facility_table[8].owned[4] = 0;
  EXPECT_EQ(univ_recovery_bonus(3), 15);
  EXPECT_EQ(univ_recovery_bonus(4), 0);
  EXPECT_EQ(univ_recovery_bonus(-1), 0);
  // Recovery 9 without facilities: k = 0, exactly 1 a turn; with bonus 15: k = 2 (1..3).
  senshu_univ_rec& a = senshu_univ_table[3];   // university 3
  senshu_univ_rec& b = senshu_univ_table[4];   // university 4
  // These are tallies of the fatigue lost in each turn. Runner b's loss is capped at 3 so the
  // tally index stays inside the array.
  int lost3[4] = {}, lost4[4] = {};
  // Fatigue and recovery are reset before every turn because season_condition_turn changes them.
  // Over 300 turns, runner a must reach a loss of 3 at least once, while runner b must lose
  // exactly 1 every time.
  for (int i = 0; i < 300; ++i) {
    a.fatigue = b.fatigue = 100;
    a.recovery = b.recovery = 9;
    season_condition_turn();
    ASSERT_GE(100 - a.fatigue, 1);
    ASSERT_LE(100 - a.fatigue, 3);
    lost3[100 - a.fatigue]++;
    lost4[std::min(3, 100 - b.fatigue)]++;
  }
  EXPECT_GT(lost3[3], 0);
  EXPECT_EQ(lost4[1], 300);
  // Clearing the facilities keeps the bonus out of later tests in the same binary.
  std::memset(facility_table, 0, sizeof facility_table);
}

}  // namespace
