// The stage-time network: its inputs, the golden pairs written with the
// committed weights, and what the committed weights must do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "race_tools/stage_net.h"
#include "world/world.h"

namespace {

// Checks the stage-time network in three layers: how stage_net_inputs turns a runner, stage,
// weather and wind into the input vector, that stage_net_eval reproduces the golden pairs bit for
// bit, and that the committed weights behave sensibly. The StageNet fixture reloads the live
// weights before each test, so they start equal to stage_net_committed. reference_runner and
// predict give every behavioural test one shared baseline, and each check changes one field of a
// copy of it. The golden test also writes globals (a runner slot, weather_class, wind_class) and
// clears them at its end.
struct golden_pair {
  double x[STAGE_NET_INPUTS];
  double y;
};
const golden_pair kGolden[] = {
#include "stage_net_golden.inc"
};

// Compares representations rather than values, so -0.0 differs from 0.0 and any rounding
// difference fails.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A runner of base power 300 and aptitude 1650, every trait 50, rested.
senshu_univ_rec reference_runner() {
  senshu_univ_rec r{};
  r.grade = 2;
  r.curve_b = 0.16505;  // b 1650: 1650^2 x 0.0333 - 1650 x 114.25 + 98470 = 616.75
  r.curve_a = 9.165e-7; // 916 - 616 = 300
  int32_t* traits[] = {&r.tenacity, &r.spurt, &r.uphill, &r.downhill, &r.solo, &r.temper,
                       &r.charisma, &r.wind_res, &r.heat_res, &r.cold_res};
  for (int32_t* t : traits) *t = 50;
  r.condition = 100;
  return r;
}

double predict(const senshu_univ_rec& r, int stage, int weather = 0, int wind = 0) {
  double x[STAGE_NET_INPUTS];
  stage_net_inputs(r, stage, weather, wind, x);
  // Scales the network output y to 3000 + 3000y; the reference runner is expected strictly between
  // 3000 and 6000, so y lies in (0, 1).
  return 3000.0 * stage_net_eval(stage_net_weights, x, nullptr) + 3000.0;
}

class StageNet : public ::testing::Test {
 protected:
  void SetUp() override { init_stage_time_predictor_weights(); }
};

TEST(StageNetInputs, AptitudeAndBasePowerTruncateTowardZeroWithA32BitSquare) {
  struct row {
    double a, b;
    int64_t apt, power;
  } rows[] = {
      {9.165e-7, 0.16505, 1650, 300},
      {0.0, 0.14509999, 1450, -2820},    // 1450.9999 gives 1450: input 21 is exactly 0
      {-1.9e-9, 0.14509999, 1450, -2821},  // -1.9 truncates to -1, not -2
      // b = 50000: b^2 wraps to -1794967296 as a 32-bit product
      {1e-6, 5.0, 50000, 1000 + 65386440},  // q = -65386440.9568 truncates to -65386440
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.b);
    senshu_univ_rec r = reference_runner();
    r.curve_a = c.a;
    r.curve_b = c.b;
    double x[STAGE_NET_INPUTS];
    stage_net_inputs(r, 0, 0, 0, x);
    // Reference row: aptitude 1650 gives (1650 - 1450) / 250 = 0.8, and base power 300 gives 1300
    // / 3000.
    EXPECT_EQ(x[21], (static_cast<double>(c.apt) - 1450.0) / 250.0);
    EXPECT_EQ(x[20], (static_cast<double>(c.power) + 1000.0) / 3000.0);
  }
}

TEST(StageNetInputs, OneHotsAndScaledTraits) {
  senshu_univ_rec r = reference_runner();
  r.injured = 1;
  r.fatigue = 37;
  r.condition = 81;
  r.uphill = 99;
  r.cold_res = 3;
  double x[STAGE_NET_INPUTS];
  stage_net_inputs(r, 4, 2, 3, x);
  // Stage, weather and wind are one-hots at 0-9, 10-14 and 15-19: stage 4, weather 2 and wind 3
  // set inputs 4, 12 and 18.
  for (int k = 0; k < 20; ++k) EXPECT_EQ(x[k], (k == 4 || k == 12 || k == 18) ? 1.0 : 0.0) << k;
  // Injury goes in as a flag; fatigue, condition and traits are divided by 100.
  EXPECT_EQ(x[22], 1.0);
  EXPECT_EQ(x[23], 0.37);
  EXPECT_EQ(x[24], 0.81);
  EXPECT_EQ(x[27], 0.99);
  EXPECT_EQ(x[34], 0.03);
  // out of range: no one-hot at all, the rest as usual
  for (int bad : {-1, 5, 10, 11}) {
    // Maps -1, 5, 10 and 11 to stages -1, 10, 15 and 16, so stage, weather and wind each fall
    // outside their ranges at once.
    stage_net_inputs(r, bad < 5 ? bad : bad + 5, bad, bad, x);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(x[k], 0.0) << bad << " " << k;
    EXPECT_EQ(x[22], 1.0);
  }
}

TEST_F(StageNet, GoldenPairsBitForBit) {
  ASSERT_GE(std::size(kGolden), 10u);
  for (const golden_pair& g : kGolden) EXPECT_TRUE(same_bits(stage_net_eval(stage_net_weights, g.x, nullptr), g.y));
  // the game's call: the last pair's inputs through a runner are the same bits twice
  senshu_univ_table[7] = reference_runner();
  weather_class = 4;
  wind_class = 2;
  const double t1 = ai_predict_stage_time(7, 5), t2 = ai_predict_stage_time(7, 5);
  EXPECT_TRUE(same_bits(t1, t2));
  EXPECT_TRUE(same_bits(t1, 3000.0 * stage_net_output + 3000.0));
  EXPECT_TRUE(same_bits(t1, predict(reference_runner(), 5, 4, 2)));
  // Restores the globals so later tests see an empty slot and class 0.
  senshu_univ_table[7] = senshu_univ_rec{};
  weather_class = wind_class = 0;
}

TEST_F(StageNet, CommittedWeightsAreFiniteAndInPlace) {
  for (int i = 0; i < STAGE_NET_SIZE; ++i) {
    ASSERT_TRUE(std::isfinite(stage_net_weights[i])) << i;
    // ASSERT stops at the first differing index and reports only that one.
    ASSERT_TRUE(same_bits(stage_net_weights[i], stage_net_committed[i])) << i;
  }
}

TEST_F(StageNet, SlowerForEveryHandicapOnEveryStage) {
  const senshu_univ_rec ref = reference_runner();
  for (int s = 0; s < STAGE_NET_STAGES; ++s) {
    SCOPED_TRACE(s + 1);
    const double base = predict(ref, s);
    EXPECT_GT(base, 3000.0);
    EXPECT_LT(base, 6000.0);
    senshu_univ_rec r = ref;
    // By the reference runner's curve, 1216 - 616 = 600.
    r.curve_a = 1.2165e-6;  // base power 600
    EXPECT_GT(predict(r, s), base + 30);
    r = ref;
    r.injured = 1;
    EXPECT_GT(predict(r, s), base + 30);
    r = ref;
    r.fatigue = 100;
    EXPECT_GT(predict(r, s), base + 10);
    r = ref;
    r.condition = 20;
    EXPECT_GT(predict(r, s), base + 10);
    // Wind class 4, the top of the wind one-hot, with everything else as in the reference.
    EXPECT_GT(predict(ref, s, 0, 4), base + 10);
  }
}

TEST_F(StageNet, UphillMattersMostOnStageFiveAndDownhillOnStageSix) {
  double up[STAGE_NET_STAGES], down[STAGE_NET_STAGES];
  for (int s = 0; s < STAGE_NET_STAGES; ++s) {
    senshu_univ_rec lo = reference_runner(), hi = reference_runner();
    lo.uphill = 1;
    hi.uphill = 99;
    // Positive means the low trait is slower; index 4 is stage five and index 5 is stage six.
    up[s] = predict(lo, s) - predict(hi, s);
    lo = hi = reference_runner();
    lo.downhill = 1;
    hi.downhill = 99;
    down[s] = predict(lo, s) - predict(hi, s);
  }
  EXPECT_GT(up[4], 30.0);
  EXPECT_GT(down[5], 30.0);
  for (int s = 0; s < STAGE_NET_STAGES; ++s) {
    if (s != 4) {
      EXPECT_GT(up[4], up[s]) << s + 1;
    }
    if (s != 5) {
      EXPECT_GT(down[5], down[s]) << s + 1;
    }
  }
}

}  // namespace
