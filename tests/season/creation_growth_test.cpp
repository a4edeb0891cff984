// Runner creation and enrolment, university and high-school growth, and the
// school rankings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "frame/runner_list.h"
#include "kit/kit.h"
#include "season/growth.h"
#include "season/runner_creation.h"
#include "season/season_settings.h"
#include "season_world.h"
#include "world/world.h"

namespace {

// These helpers read the stored curve back as integers: power is curve_a times 1e9 and aptitude is
// curve_b times 1e4. Headroom is power minus limit_curve at that aptitude and the runner's offset,
// so 0 means exactly on the limit.
int64_t power(const senshu_univ_rec& r) { return trunc_i32(r.curve_a * 1e9); }
int32_t aptitude(const senshu_univ_rec& r) { return trunc_i32(r.curve_b * 1e4); }
int64_t headroom(const senshu_univ_rec& r) { return power(r) - limit_curve(aptitude(r), r.limit_offset); }
// The same three helpers for high-school records, which keep the curve in fields of the same
// names.
int64_t power(const senshu_koukou_rec& r) { return trunc_i32(r.curve_a * 1e9); }
int32_t aptitude(const senshu_koukou_rec& r) { return trunc_i32(r.curve_b * 1e4); }
int64_t headroom(const senshu_koukou_rec& r) { return power(r) - limit_curve(aptitude(r), r.limit_offset); }

// Before each test the fixture restores the default settings, selects the newer formula, sets year
// 1, stops player messages with ids of -1, ends any vacation and clears every facility. TearDown
// restores the defaults again, because many tests change growth and limit settings.
class SeasonRunners : public ::testing::Test {
 protected:
  void SetUp() override {
    season_settings_defaults();
    game_flags[GF_NEW_FORMULA_FLAG] = 1;
    game_year = 1;
    player_univ = -1;  // no messages
    player_koukou = -1;
    vacation_active = 0;
    std::memset(facility_table, 0, sizeof facility_table);
  }
  void TearDown() override { season_settings_defaults(); }
};

// ---- creation ----------------------------------------------------------------------

TEST_F(SeasonRunners, NewUniversityRunnerRanges) {
  // A fixed seed makes the sweep over every university slot reproducible.
  rand_seed(101);
  int lowered = 0, eligible = 0;
  // Every university slot is created once. The name "A" fixes the training target through the name
  // rule, so that field can be checked exactly.
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_rec& r = senshu_univ_table[id];
    copy_name(r.name, "A");
    senshu_univ_init(id);
    // The aptitude range 1550..1680 covers both branches of the curve draw replayed in
    // replay_curve: 1601..1680 with excess 800..1799, or 1550..1600 with excess 100..800.
    int32_t d = aptitude(r);
    ASSERT_GE(d, 1550);
    ASSERT_LE(d, 1680);
    ASSERT_GE(headroom(r), 100);
    ASSERT_LE(headroom(r), 1800);
    ASSERT_LE(r.growth_base, d);
    // Only aptitudes above 1600 can have a lowered growth base, so only those runners count toward
    // the ratio.
    if (d > 1600) {
      ++eligible;
      lowered += r.growth_base < d;
    }
    // 98470 is the standard university offset used throughout these tests. The high-school
    // standard is 99470.
    ASSERT_EQ(r.limit_offset, 98470.0);
    ASSERT_EQ(senshu_univ_koukou_era_table[id].koukou_id, -1);
    ASSERT_EQ(r.best_5000, r.entrance_5000);
    // 59940 and 360001 are the no-time values; they fill every best and history slot of a new
    // runner.
    ASSERT_EQ(r.best_half, 59940);
    ASSERT_GE(r.condition, r.stability);
    ASSERT_LE(r.condition, 100);
    ASSERT_EQ(r.race_history[URACE_EKIDEN01].place[3], -1);
    ASSERT_EQ(r.taikousen[2].taikousen_time[0], 360001.0);
    ASSERT_EQ(r.stage_times[3][299], 360001.0);
    ASSERT_EQ(r.limit_breaks + r.limit_hits + r.growth_steps, 0);
    ASSERT_EQ(r.training_target, 1565) << "'A' (65) leaves remainder 2, never -2";
  }
  // About a third of the eligible runners get a lowered growth base (genkai 33 %).
  EXPECT_NEAR(lowered / double(eligible), 0.33, 0.06);
}

// With the rest of the name zeroed, only the first byte decides the target. In these cases 0x89
// and 0xE0 give 1500, and the others give 1565.
TEST_F(SeasonRunners, FirstTrainingTargetFromTheNameOrTheOldDraw) {
  struct {
    unsigned char lead;
    int32_t target;
  } cases[] = {{0x89, 1500}, {0xE0, 1500}, {0x88, 1565}, {0x81, 1565}, {0x8A, 1565}, {'B', 1565}};
  for (auto& c : cases) {
    senshu_univ_rec& r = senshu_univ_table[10];
    std::memset(r.name, 0, NAME_LEN);
    r.name[0] = static_cast<char>(c.lead);
    senshu_univ_init(10);
    EXPECT_EQ(r.training_target, c.target) << int(c.lead);
  }
  // Under the older formula the target is drawn instead. Over 300 creations exactly 1500 and 1650
  // appear. The power stays absolute: a base of 1500 or 2000 plus at most 500, so never above
  // 2500.
  game_flags[GF_NEW_FORMULA_FLAG] = 0;
  rand_seed(3);
  std::set<int32_t> seen;
  for (int i = 0; i < 300; ++i) {
    senshu_univ_init(10);
    seen.insert(senshu_univ_table[10].training_target);
    ASSERT_LE(senshu_univ_table[10].curve_a * 1e9, 2500.5) << "the old draw is absolute";
  }
  EXPECT_EQ(seen, (std::set<int32_t>{1500, 1650}));
}

TEST_F(SeasonRunners, GrowthPatternAndLimitSettings) {
  rand_seed(4);
  // Rates that are all zero never reach the cumulative sum, so the pattern draw falls through to
  // pattern 0.
  for (int& v : seichou_rate) v = 0;
  for (int i = 0; i < 50; ++i) {
    senshu_univ_init(20);
    ASSERT_EQ(seichou_pattern[20], 0) << "rates summing to less than 100 give pattern 0";
  }
  // Patterns 0..2 now add nothing and pattern 3 adds 100, so every draw from 0 to 99 picks pattern
  // 3.
  seichou_rate[3] = 100;
  senshu_univ_init(20);
  EXPECT_EQ(seichou_pattern[20], 3);

  // kari_jougen 500 lowers both offsets by 500 (98470 to 97970, 99470 to 98970). genkai 99 lowers
  // the growth base of nearly every runner whose aptitude is above 1600.
  kari_jougen = 500;
  genkai_chokumen_sisuu = 99;
  int lowered = 0, eligible = 0;
  for (int i = 0; i < 400; ++i) {
    senshu_univ_init(20);
    senshu_koukou_init(30);
    ASSERT_EQ(senshu_univ_table[20].limit_offset, 97970.0);
    ASSERT_EQ(senshu_koukou_table[30].limit_offset, 98970.0);
    ASSERT_GE(headroom(senshu_koukou_table[30]), 100);
    const senshu_univ_rec& r = senshu_univ_table[20];
    if (aptitude(r) > 1600) {
      ++eligible;
      lowered += r.growth_base < aptitude(r);
    }
  }
  EXPECT_GT(lowered, eligible * 9 / 10);
}

TEST_F(SeasonRunners, NewHighSchoolRunner) {
  rand_seed(8);
  senshu_koukou_rec& r = senshu_koukou_table[40];
  // koukou_id and grade are set beforehand and must survive the init, while self_id is set to the
  // slot number.
  r.koukou_id = 12;
  r.grade = 2;
  copy_name(r.name, "生徒");
  senshu_koukou_init(40);
  EXPECT_EQ(r.self_id, 40);
  EXPECT_EQ(r.koukou_id, 12);
  EXPECT_EQ(r.grade, 2);
  // The aptitude target is drawn as 1460 + rand_upto(80), so it falls in 1460..1540.
  EXPECT_GE(r.aptitude_target, 1460);
  EXPECT_LE(r.aptitude_target, 1540);
  EXPECT_EQ(r.best_1500, r.entrance_1500);
  EXPECT_EQ(r.best_5000, 59940.0);
  EXPECT_EQ(r.ekidenima_place[2], -1);
  EXPECT_EQ(r.zentai_1500_time[1], 360001.0);
  EXPECT_EQ(r.stage_times[2][0], 360001.0);
}

TEST_F(SeasonRunners, EnrolmentTakesTheHighSchoolRecord) {
  rand_seed(9);
  senshu_koukou_rec& h = senshu_koukou_table[50];
  h.koukou_id = 7;
  copy_name(h.name, "新人太郎");
  senshu_koukou_init(50);
  // 842.7 must reach the university record truncated to 842.
  h.best_5000 = 842.7;
  h.best_10000 = 59940.0;
  h.limit_offset = 98000.0;  // broke his high-school limit
  h.stability = 77;
  // The university slot is created first, so the test can check which of its own drawn fields
  // (tenacity, training target) enrolment keeps.
  senshu_univ_init(60);
  senshu_univ_rec& u = senshu_univ_table[60];
  int32_t tenacity = u.tenacity, target = u.training_target;
  senshu_univ_from_koukou(60, 50);
  EXPECT_STREQ(u.name, "新人太郎");
  EXPECT_EQ(u.best_5000, 842);
  EXPECT_EQ(u.entrance_5000, 842);
  EXPECT_EQ(u.best_10000, 59940);
  EXPECT_EQ(u.curve_a, h.curve_a);
  EXPECT_EQ(u.limit_offset, 98000.0);
  EXPECT_EQ(u.stability, 77);
  EXPECT_EQ(u.tenacity, tenacity);
  EXPECT_EQ(u.training_target, target);
  EXPECT_EQ(senshu_univ_koukou_era_table[60].koukou_id, 7);
  // The theory time for 1500 lands in slot 3, and the speed rank is derived from that stored time.
  EXPECT_EQ(u.theory_times[3], trunc_i32(univ_theory_time(60, 1500.0)));
  EXPECT_EQ(u.speed_rank, univ_speed_class(u.theory_times[3]));
  // A second enrolment keeps the smaller offset.
  senshu_koukou_table[51] = h;
  senshu_koukou_table[51].limit_offset = 98400.0;
  senshu_univ_from_koukou(60, 51);
  EXPECT_EQ(u.limit_offset, 98000.0);
  senshu_koukou_table[51].limit_offset = 97000.0;
  senshu_univ_from_koukou(60, 51);
  EXPECT_EQ(u.limit_offset, 97000.0);
}

// The draws of a new runner, replayed from the same seed in the documented
// order: every drawn field must come from its own draw.
struct form_draws {
  int32_t recovery, stability, condition, dir, traits[8];
};
// Draw order for the form fields: recovery 1..99, stability 1..99, condition in stability..100,
// direction 0 or 1, then eight traits of 1..99 each.
form_draws replay_form() {
  form_draws f;
  f.recovery = 1 + rand_upto(98);
  f.stability = 1 + rand_upto(98);
  f.condition = f.stability + rand_upto(100 - f.stability);
  f.dir = rand_upto(1);
  for (int32_t& t : f.traits) t = 1 + rand_upto(98);
  return f;
}
template <class Rec>
void expect_form(const Rec& r, const form_draws& f) {
  ASSERT_EQ(r.recovery, f.recovery);
  ASSERT_EQ(r.stability, f.stability);
  ASSERT_EQ(r.condition, f.condition);
  ASSERT_EQ(r.condition_dir, f.dir);
  // The traits are listed in the order they are drawn, so trait i must match the i-th trait draw.
  const int32_t traits[8] = {r.temper, r.charisma, r.wind_res, r.heat_res, r.cold_res, r.uphill, r.downhill, r.solo};
  for (int i = 0; i < 8; ++i) ASSERT_EQ(traits[i], f.traits[i]) << "trait " << i;
}
// The newer curve draw: aptitude d, excess e, then the limit-facing draw.
struct curve_draws {
  int32_t d, e, growth_base;
};
curve_draws replay_curve() {
  // With 99 chances in 100 the aptitude is 1601..1680 and the excess 800..1799; otherwise
  // 1550..1600 and 100..800. When a draw below genkai_chokumen_sisuu lowers the base, it becomes
  // (8145 - e) / 4.5 but never more than d. For example, e = 900 gives 7245 / 4.5 = 1610, so d =
  // 1650 gets base 1610.
  curve_draws c;
  if (rand_upto(99) >= 1) {
    c.d = 1601 + rand_upto(79);
    c.e = 800 + rand_upto(1000);
  } else {
    c.d = 1550 + rand_upto(50);
    c.e = 100 + rand_upto(700);
  }
  c.growth_base = c.d;
  if (c.d > 1600 && rand_upto(99) < genkai_chokumen_sisuu)
    c.growth_base = std::min<int32_t>(c.d, static_cast<int32_t>((8145 - c.e) / 4.5));
  return c;
}

TEST_F(SeasonRunners, CreationDrawsComeInTheirOrder) {
  seichou_rate[0] = 40;  // pattern 0 takes 0..39, pattern 1 40..49, the rest 5 each
  seichou_rate[1] = 10;
  // genkai values of 1 and 99 make both outcomes of the lowering draw occur across the 60 seeds.
  for (int32_t genkai : {1, 99}) {
    genkai_chokumen_sisuu = genkai;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      // University runner, newer formula.
      game_flags[GF_NEW_FORMULA_FLAG] = 1;
      rand_seed(seed);
      // The pattern is the first one whose cumulative rate passes the draw. With rates 40, 10, 5,
      // ... a draw of 45 passes 40 + 10 = 50 and so picks pattern 1.
      const int r_pattern = rand_upto(99);
      int pattern = 0;
      for (int k = 0, sum = 0; k < 20; ++k) {
        sum += seichou_rate[k];
        if (r_pattern < sum) {
          pattern = k;
          break;
        }
      }
      // After the pattern come the curve draws, then tenacity and spurt, then the form draws.
      const curve_draws c = replay_curve();
      const int32_t tenacity = 1 + rand_upto(98), spurt = 1 + rand_upto(98);
      const form_draws f = replay_form();
      // This is the value that follows every creation draw. Matching it after init proves the
      // count of draws.
      const int after = rand_upto(1000000);
      rand_seed(seed);
      copy_name(senshu_univ_table[90].name, "A");
      senshu_univ_init(90);
      const senshu_univ_rec& u = senshu_univ_table[90];
      ASSERT_EQ(seichou_pattern[90], pattern);
      ASSERT_EQ(u.curve_b, c.d * 1e-4);
      // The stored power is the limit at aptitude d plus the excess, scaled by 1e-9.
      ASSERT_EQ(u.curve_a, static_cast<double>(limit_curve(c.d, 98470.0) + c.e) * 1e-9);
      ASSERT_EQ(u.growth_base, c.growth_base);
      ASSERT_EQ(u.tenacity, tenacity);
      ASSERT_EQ(u.spurt, spurt);
      expect_form(u, f);
      ASSERT_EQ(rand_upto(1000000), after) << "no draw more, none less";

      // University runner, older formula: absolute power, then the target draw.
      game_flags[GF_NEW_FORMULA_FLAG] = 0;
      rand_seed(seed);
      rand_upto(99);  // pattern
      int32_t d, base = 2000;
      // Older order: with 98 chances in 100 the aptitude is 1600..1680 on base 2000; otherwise it
      // is 1550..1600, and a further draw picks base 1500 or 2000. Power is the base plus 0..500.
      if (rand_upto(99) >= 2) {
        d = 1600 + rand_upto(80);
      } else {
        d = 1550 + rand_upto(50);
        base = rand_upto(99) < 50 ? 1500 : 2000;
      }
      const int32_t a = base + rand_upto(500);
      int32_t growth_base = d;
      // The growth base is redrawn as 1580..1620 only when the aptitude is above 1620 and the
      // genkai draw succeeds. The target then comes with 20 chances in 100 of being 1500.
      if (d > 1620 && rand_upto(99) < genkai) growth_base = 1580 + rand_upto(40);
      const int32_t target = rand_upto(99) < 20 ? 1500 : 1650;
      const int32_t tenacity0 = 1 + rand_upto(98);
      rand_seed(seed);
      senshu_univ_init(90);
      ASSERT_EQ(u.curve_b, d * 1e-4);
      ASSERT_EQ(u.curve_a, a * 1e-9);
      ASSERT_EQ(u.growth_base, growth_base);
      ASSERT_EQ(u.training_target, target);
      ASSERT_EQ(u.tenacity, tenacity0);

      // High-school runner: always the newer curve, then the aptitude target.
      rand_seed(seed);
      const curve_draws k = replay_curve();
      const int32_t aptitude_target = 1460 + rand_upto(80);
      const form_draws kf = replay_form();
      const int after_k = rand_upto(1000000);
      rand_seed(seed);
      senshu_koukou_init(91);
      const senshu_koukou_rec& h = senshu_koukou_table[91];
      ASSERT_EQ(h.curve_b, k.d * 1e-4);
      ASSERT_EQ(h.curve_a, static_cast<double>(limit_curve(k.d, 99470.0) + k.e) * 1e-9);
      ASSERT_EQ(h.growth_base, k.growth_base);
      ASSERT_EQ(h.aptitude_target, aptitude_target);
      expect_form(h, kf);
      ASSERT_EQ(rand_upto(1000000), after_k);
    }
  }
  // The older-formula flag is switched back so nothing after this loop runs under it.
  game_flags[GF_NEW_FORMULA_FLAG] = 1;
}

// ---- university growth ---------------------------------------------------------------

TEST(SeasonDrift, RangesPerTarget) {
  struct {
    int32_t target, g, lo, hi;
  } cases[] = {
      {1650, 1600, 1601, 1650}, {1650, 1649, 1650, 1651}, {1650, 1651, 1650, 1651}, {1650, 1700, 1651, 1700},
      {1650, 1650, 1649, 1650}, {1500, 1500, 1451, 1500}, {1500, 1452, 1451, 1456}, {1500, 1525, 1451, 1500},
      {1500, 1526, 1476, 1525}, {1565, 1565, 1560, 1565}, {1565, 1500, 1501, 1550}, {1565, 1562, 1563, 1568},
      {1565, 1640, 1591, 1640},
  };
  // The cases pin the extremes seen over 3000 draws. Toward 1650 from 1600 the result is
  // 1601..1650, never past the target. A runner on the 1650 target ends on 1649 or 1650. Toward
  // 1500, even a runner already at 1500 can fall to 1451.
  rand_seed(17);
  for (auto& c : cases) {
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int i = 0; i < 3000; ++i) {
      int32_t m = aptitude_drift(c.g, c.target);
      lo = std::min(lo, m);
      hi = std::max(hi, m);
    }
    EXPECT_EQ(lo, c.lo) << c.target << " from " << c.g;
    EXPECT_EQ(hi, c.hi) << c.target << " from " << c.g;
  }
}

// A university runner of university 1 on normal training, `room` above his limit.
void set_univ_runner(int id, int32_t g, int64_t room, int32_t target, int32_t grade = 2) {
  senshu_univ_rec& r = senshu_univ_table[id];
  r.univ_id = 1;
  r.grade = grade;
  r.limit_offset = 98470.0;
  r.curve_b = g * 1e-4;
  r.curve_a = static_cast<double>(limit_curve(g, r.limit_offset) + room) * 1e-9;
  r.growth_base = 1600;
  r.training_target = target;
  r.limit_breaks = r.limit_hits = r.growth_steps = 0;
  r.tenacity = r.spurt = r.solo = 50;
  tokkun_type[id] = 0;
  seichou_pattern[id] = 0;
  univ_table[1].ikuseiryoku = 200;
  univ_table[1].meishou_bonus = 0;
}

TEST_F(SeasonRunners, DriftKeepsThePowerRelativeToTheLimit) {
  rand_seed(31);
  // On turns without a growth step the aptitude still drifts, but the power is moved with the
  // limit, so the headroom of 700 is unchanged.
  for (int i = 0; i < 200; ++i) {
    set_univ_runner(70, 1600, 700, 1650);
    senshu_univ_growth(70);
    const senshu_univ_rec& r = senshu_univ_table[70];
    if (r.growth_steps == 0) {
      ASSERT_EQ(headroom(r), 700);
    }
  }
}

TEST_F(SeasonRunners, GrowthStepHitsTheLimitAndMayBreakIt) {
  int steps = 0, breaks = 0;
  // Seeds are tried in turn until 400 of them have produced a growth step.
  for (uint32_t seed = 1; steps < 400; ++seed) {
    rand_seed(seed);
    set_univ_runner(71, 1600, 0, 1650);
    senshu_univ_growth(71);
    const senshu_univ_rec& r = senshu_univ_table[71];
    if (r.growth_steps == 0) continue;
    ++steps;
    // Starting from room 0, any positive gain overshoots the limit, so each step records one hit.
    // About a third of steps break: the offset falls by 25..100 and the power ends 1..10 below the
    // standard curve. Otherwise the headroom is 0..10.
    ASSERT_EQ(r.limit_hits, 1) << "a step from the limit always hits it";
    ASSERT_GE(aptitude(r), 1601);
    if (r.limit_breaks == 1) {
      ++breaks;
      ASSERT_LE(r.limit_offset, 98470.0 - 25);
      ASSERT_GE(r.limit_offset, 98470.0 - 100);
      ASSERT_GE(base_power_value(r), -10);
      ASSERT_LE(base_power_value(r), -1);
    } else {
      ASSERT_GE(headroom(r), 0) << "the headroom 0..10 is carried to the new aptitude";
      ASSERT_LE(headroom(r), 10);
    }
  }
  EXPECT_NEAR(breaks / 400.0, 0.33, 0.08);
}

// One growth step from the limit on the road target, replayed from the same
// seed in the documented order: step draw, gain draw, limit draw, drift,
// break draw, the limit's move, the new power, then the side gains.
TEST_F(SeasonRunners, GrowthStepDrawsComeInTheirOrder) {
  int steps = 0, breaks = 0;
  for (uint32_t seed = 1; steps < 60; ++seed) {
    rand_seed(seed);
    // A step happens only when the first draw is below 60 of 0..999, a 6 % chance.
    if (rand_upto(999) >= 60) continue;
    ++steps;
    const int64_t I = 200, G = 80;
    const int64_t X = rand_upto(static_cast<int>(I + G));
    const int64_t gain = static_cast<int64_t>(0.2 * static_cast<double>(I + X + G));
    ASSERT_GT(gain, 0) << "from the limit every step hits it";
    const int64_t headroom_after = rand_upto(10);  // the hit: limit + R(10)
    const int32_t m = 1601 + rand_upto(49);         // 1600 toward 1650: o = 49
    double curve_a = static_cast<double>(limit_curve(m, 98470.0) + headroom_after) * 1e-9;
    const double curve_b = m * 1e-4;
    double offset = 98470.0;
    int32_t limit_breaks = 0;
    // A break happens on a draw below 33. It lowers the offset by 25..100. If the power is still
    // at or above the new standard limit V, it is set 1..10 below V.
    if (rand_upto(99) < 33) {
      limit_breaks = 1;
      offset -= 25 + rand_upto(75);
      const int64_t b = trunc_i32(curve_b * 1e4);
      const int64_t V = limit_curve(b, 98470.0);
      if (trunc_i32(curve_a * 1e9) >= V) curve_a = static_cast<double>(V - 1 - rand_upto(9)) * 1e-9;
    }
    // The side gains come last: solo rises by 1 with 10 chances in 100, then tenacity by 1 with
    // 30.
    const int32_t solo = 50 + (rand_upto(99) < 10);
    const int32_t tenacity = 50 + (rand_upto(99) < 30);
    const int after = rand_upto(1000000);

    rand_seed(seed);
    set_univ_runner(83, 1600, 0, 1650);
    senshu_univ_growth(83);
    const senshu_univ_rec& r = senshu_univ_table[83];
    ASSERT_EQ(r.growth_steps, 1) << "seed " << seed;
    ASSERT_EQ(r.limit_hits, 1);
    ASSERT_EQ(r.limit_breaks, limit_breaks);
    ASSERT_EQ(r.limit_offset, offset);
    ASSERT_EQ(r.curve_b, curve_b);
    ASSERT_EQ(r.curve_a, curve_a) << "seed " << seed;
    ASSERT_EQ(r.solo, solo);
    ASSERT_EQ(r.tenacity, tenacity);
    ASSERT_EQ(rand_upto(1000000), after) << "no draw more, none less";
    breaks += limit_breaks;
  }
  EXPECT_GT(breaks, 5);
  EXPECT_LT(breaks, 55);
}

// A runner who already has three breaks breaks again on about 10 % of his steps.
TEST_F(SeasonRunners, LaterBreaksAreRarer) {
  int steps = 0, breaks = 0;
  for (uint32_t seed = 1; steps < 600; ++seed) {
    rand_seed(seed);
    set_univ_runner(72, 1600, 0, 1650);
    senshu_univ_table[72].limit_breaks = 3;
    senshu_univ_growth(72);
    if (senshu_univ_table[72].growth_steps == 0) continue;
    ++steps;
    breaks += senshu_univ_table[72].limit_breaks == 4;
  }
  EXPECT_NEAR(breaks / 600.0, 0.10, 0.04);
}

TEST_F(SeasonRunners, FourthYearGainFromYearTwo) {
  // Far above the limit, the headroom falls by exactly the gain.
  for (uint32_t seed = 1, checked = 0; checked < 30; ++seed) {
    int64_t gain[2];
    bool stepped = true;
    for (int year = 1; year <= 2; ++year) {
      game_year = year;
      rand_seed(seed);
      set_univ_runner(73, 1650, 5000, 1650, 4);
      senshu_univ_growth(73);
      stepped = senshu_univ_table[73].growth_steps == 1;
      gain[year - 1] = 5000 - headroom(senshu_univ_table[73]);
    }
    if (!stepped) continue;
    ++checked;
    ASSERT_GT(gain[0], 0);
    ASSERT_EQ(gain[1], gain[0] * 66 / 57);
  }
  game_year = 1;
}

// The size of a growth step: coaching, the growth power, the owned facilities'
// training effect and the growth pattern's power for the school year. The
// same seed is replayed to learn the draw X the step used, and the gain must
// be the formula's for that X.
TEST_F(SeasonRunners, GrowthStepGainFromCoachingFacilitiesAndPattern) {
  struct {
    int32_t facility_a, facility_b;  // ikusei_kouka of two rows university 1 owns
    int32_t pattern, grade, power;   // seichou_power[pattern][grade - 1]
    int32_t year;
  } cases[] = {
      {0, 0, 0, 2, 100, 1},    // I 200 + G 80 only
      {20, 30, 0, 2, 100, 1},  // facilities add F = 50 to the draw and the sum
      {0, 0, 5, 1, 250, 1},    // a strong first-year pattern
      {0, 0, 5, 3, 30, 1},     // the same pattern in a weak year
      {20, 0, 7, 4, 170, 1},   // a 4th-year in year 1: no bonus
      {20, 0, 7, 4, 170, 3},   // from year 2: x 66 / 57
  };
  // For each case the facility rows are cleared. Rows 2 and 9, owned by university 1, supply F;
  // row 4 belongs to university 2 and must add nothing despite its 1000.
  for (auto& c : cases) {
    std::memset(facility_table, 0, sizeof facility_table);
    facility_table[2].owned[1] = 1;
    facility_table[2].ikusei_kouka = c.facility_a;
    facility_table[9].owned[1] = 1;
    facility_table[9].ikusei_kouka = c.facility_b;
    facility_table[4].owned[2] = 1;  // another university's row counts nothing
    facility_table[4].ikusei_kouka = 1000;
    // The power is written into seichou_power for this pattern and school year;
    // settei_set_defaults restores the table after the loop.
    seichou_power[c.pattern][c.grade - 1] = c.power;
    game_year = c.year;
    // X is drawn in 0..I+M+G+F. The gain is trunc(0.2 * (M + I + X + G + F)) * power / 100. For
    // example, F = 50, X = 100 and power 100 give 0.2 * 430 = 86.
    const int64_t I = 200, M = 0, G = 1680 - 1600, F = c.facility_a + c.facility_b;
    int checked = 0;
    for (uint32_t seed = 1; checked < 40; ++seed) {
      rand_seed(seed);
      if (rand_upto(999) >= 60) continue;  // this seed makes no growth step
      const int64_t X = rand_upto(static_cast<int>(I + M + G + F));
      int64_t gain = static_cast<int64_t>(0.2 * static_cast<double>(M + I + X + G + F)) * c.power / 100;
      if (c.grade == 4 && c.year >= 2) gain = gain * 66 / 57;
      rand_seed(seed);
      // Room 5000 keeps the runner clear of his limit, so the fall in headroom is the whole gain.
      set_univ_runner(77, 1650, 5000, 1650, c.grade);
      seichou_pattern[77] = c.pattern;
      senshu_univ_growth(77);
      ASSERT_EQ(senshu_univ_table[77].growth_steps, 1);
      ASSERT_EQ(5000 - headroom(senshu_univ_table[77]), gain)
          << "F " << F << " P " << c.power << " grade " << c.grade << " year " << c.year << " X " << X;
      ++checked;
    }
  }
  std::memset(facility_table, 0, sizeof facility_table);
  settei_set_defaults(SETTEI_SEICHOU);
  game_year = 1;
}

// Games saved before the newer formula: a smaller draw, the limit from the
// growth base, an aptitude step of 1..50 toward the target and the headroom
// rescaled against the ceiling 2850.
TEST_F(SeasonRunners, OlderFormulaGrowthStep) {
  game_flags[GF_NEW_FORMULA_FLAG] = 0;
  facility_table[3].owned[1] = 1;
  facility_table[3].ikusei_kouka = 40;
  // S = trunc(0.1 * 240) = 24. X is drawn in 0..24, so the gain X + S is 24..48 at the pattern-0,
  // 2nd-year power of 100 %.
  const int64_t S = static_cast<int64_t>(0.1 * (200 + 0 + 40));  // I, M, F
  struct {
    int32_t g, target, growth_base;
    int64_t room;  // above the curve of the growth base
  } cases[] = {
      {1600, 1650, 1600, 1000},  // below the target: the aptitude rises
      {1660, 1565, 1620, 600},   // above it: the aptitude falls
      {1600, 1650, 1600, 5},     // at the limit: a hit, 0..10 above it
  };
  for (auto& c : cases) {
    int checked = 0, hits = 0;
    for (uint32_t seed = 1; checked < 40; ++seed) {
      rand_seed(seed);
      if (rand_upto(999) >= 60) continue;
      const int64_t X = rand_upto(static_cast<int>(S));
      const int64_t gain = (X + S) * 100 / 100;  // pattern 0, 2nd year: 100 %
      set_univ_runner(78, c.g, 0, c.target);
      senshu_univ_rec& r = senshu_univ_table[78];
      r.growth_base = c.growth_base;
      // E is the limit at the growth base, not at the current aptitude. The older formula measures
      // the headroom from that point.
      const int64_t E = limit_curve(c.growth_base, r.limit_offset);
      r.curve_a = static_cast<double>(E + c.room) * 1e-9;
      rand_seed(seed);
      senshu_univ_growth(78);
      ASSERT_EQ(r.growth_steps, 1);
      const int32_t m = aptitude(r);
      if (c.g < c.target) {
        ASSERT_GE(m, c.g + 1);
        ASSERT_LE(m, c.g + 50);
      } else {
        ASSERT_LE(m, c.g - 1);
        ASSERT_GE(m, c.g - 50);
      }
      // A negative h means the gain passed the limit, so the step is a hit.
      int64_t h = c.room - gain;
      if (h < 0) {
        ASSERT_EQ(r.limit_hits, 1);
        if (r.limit_breaks > 0) continue;  // the break moves the curve; its own test covers that
        ++hits;
        const int64_t cm = limit_curve(m, r.limit_offset);
        const int64_t rescaled = power(r) - cm;
        ASSERT_GE(rescaled, 0);
        ASSERT_LE(rescaled, 11);
      } else {
        ASSERT_EQ(r.limit_hits, 0);
        const int64_t cm = limit_curve(m, r.limit_offset);
        // Without a hit, the headroom h above E is rescaled to the new limit cm by the ratio (2850
        // - cm) / (2850 - E). The tolerance of 1 allows for the rounding of the stored double.
        const int64_t expected =
            cm + static_cast<int64_t>(static_cast<double>(h) / (2850.0 - E) * (2850.0 - static_cast<double>(cm)));
        ASSERT_NEAR(static_cast<double>(power(r)), static_cast<double>(expected), 1.0) << "seed " << seed;
      }
      ++checked;
    }
    // A room of 5 is below the smallest gain of 24, so every step in that case must hit.
    if (c.room < S) {
      EXPECT_EQ(hits, checked) << "every step from 5 above the limit hits it";
    }
  }
  std::memset(facility_table, 0, sizeof facility_table);
}

TEST_F(SeasonRunners, BreakOfAFastRunnerOnlyLowersTheLimit) {
  // A runner whose limit is already below the standard curve (base power
  // value below 0): a break leaves his power as it is and only moves the curve.
  int breaks = 0;
  // Offset 98000 puts this runner's limit below the standard curve. A break therefore keeps his
  // power, and the headroom grows by the 25..100 the curve drops.
  for (uint32_t seed = 1; breaks < 40; ++seed) {
    rand_seed(seed);
    set_univ_runner(79, 1600, 0, 1650);
    senshu_univ_rec& r = senshu_univ_table[79];
    r.limit_offset = 98000.0;
    r.curve_a = static_cast<double>(limit_curve(1600, r.limit_offset)) * 1e-9;
    senshu_univ_growth(79);
    if (r.limit_breaks == 0) continue;
    ++breaks;
    ASSERT_LE(base_power_value(r), -100);
    ASSERT_GE(headroom(r), 25) << "0..10 above the old curve, which is 25..100 above the new one";
    ASSERT_LE(headroom(r), 111);
  }
}

TEST_F(SeasonRunners, SpecialTrainingRaisesOneTraitOnly) {
  // Results seen over many turns: the gain rule by setting, the cap at 99, and
  // 99 from the rare 開眼.
  struct {
    int32_t kouka, value;
    std::set<int32_t> allowed;
    int32_t must_see;
  } cases[] = {
      {tokkun_kouka_max, 95, {95, 97, 99}, 97},
      {tokkun_kouka_a, 79, {79, 81, 83, 85, 99}, 85},
      {tokkun_kouka_a, 80, {80, 81, 99}, 81},
      {tokkun_kouka_b, 59, {59, 61, 63, 65, 99}, 65},
      {tokkun_kouka_b, 60, {60, 61, 99}, 61},
  };
  // One seed serves all five cases. Each case resets the runner 600 times, so only the trait's
  // gain varies.
  rand_seed(41);
  for (auto& c : cases) {
    tokkun_kouka = c.kouka;
    std::set<int32_t> seen;
    int changed = 0;
    for (int i = 0; i < 600; ++i) {
      set_univ_runner(74, 1600, 300, 1650);
      tokkun_type[74] = tokkun_downhill;
      senshu_univ_rec& r = senshu_univ_table[74];
      r.downhill = c.value;
      double a = r.curve_a, b = r.curve_b;
      senshu_univ_growth(74);
      ASSERT_EQ(r.curve_a, a) << "no growth and no drift on special training";
      ASSERT_EQ(r.curve_b, b);
      ASSERT_EQ(r.tenacity, 50) << "no side gains on special training";
      seen.insert(r.downhill);
      changed += r.downhill != c.value;
    }
    // Under kouka_a a trait at 80 or higher gains only 1, and below 80 it gains 2, 4 or 6. kouka_b
    // does the same at 60, and kouka_max gives 97 or 99 from 95. In every case the trait may jump
    // to 99.
    for (int32_t v : seen) EXPECT_TRUE(c.allowed.count(v)) << c.kouka << "/" << c.value << " gave " << v;
    EXPECT_TRUE(seen.count(c.must_see)) << c.kouka << "/" << c.value;
    // A trait changes on fewer than 260 of 600 turns.
    EXPECT_LT(changed, 260) << "training pays off a third of the time";
  }
  tokkun_kouka = 0;
}

TEST_F(SeasonRunners, SideGainsOnTheRoadAndTrackTargets) {
  rand_seed(51);
  int rose92 = 0, rose93 = 0, spurt = 0;
  const int n = 20000;
  // On the road target (1650), tenacity rises from 92 about 30 % of the time but from 93 under 1
  // %. On the track target (1500), spurt rises about 3 % of the time and tenacity never changes.
  for (int i = 0; i < n; ++i) {
    set_univ_runner(75, 1650, 3000, 1650);
    senshu_univ_table[75].tenacity = 92;
    senshu_univ_growth(75);
    rose92 += senshu_univ_table[75].tenacity == 93;
    set_univ_runner(75, 1650, 3000, 1650);
    senshu_univ_table[75].tenacity = 93;
    senshu_univ_growth(75);
    rose93 += senshu_univ_table[75].tenacity == 94;
    set_univ_runner(75, 1455, 3000, 1500);
    senshu_univ_growth(75);
    spurt += senshu_univ_table[75].spurt == 51;
    ASSERT_EQ(senshu_univ_table[75].tenacity, 50) << "the track target leaves tenacity alone";
  }
  EXPECT_NEAR(rose92 / double(n), 0.30, 0.02);
  EXPECT_NEAR(rose93 / double(n), 0.009, 0.004);
  EXPECT_NEAR(spurt / double(n), 0.03, 0.006);
  // On target 1565, out-of-range values of 120 and 150 come back as 99.
  set_univ_runner(75, 1600, 300, 1565);
  senshu_univ_table[75].tenacity = 120;
  senshu_univ_table[75].solo = 150;
  senshu_univ_growth(75);
  EXPECT_EQ(senshu_univ_table[75].tenacity, 99);
  EXPECT_EQ(senshu_univ_table[75].solo, 99);
}

TEST_F(SeasonRunners, FreePlacesAndBadPatternsAreSafe) {
  // Grade 0 marks a free place, which does not train. The calls below with pattern 999 and ids -1
  // and SENSHU_UNIV_COUNT assert nothing; the test passes if they return.
  set_univ_runner(76, 1600, 300, 1650, 0);
  double a = senshu_univ_table[76].curve_a;
  senshu_univ_growth(76);
  EXPECT_EQ(senshu_univ_table[76].curve_a, a) << "a free place does not train";
  set_univ_runner(76, 1600, 300, 1650, 3);
  seichou_pattern[76] = 999;
  for (int i = 0; i < 200; ++i) senshu_univ_growth(76);
  senshu_univ_growth(-1);
  senshu_univ_growth(SENSHU_UNIV_COUNT);
}

// ---- high-school growth ------------------------------------------------------------------

void set_koukou_runner(int id, int32_t l, int32_t target, int64_t room, int32_t grade = 2) {
  // This places a runner at high school 2 with offset 99470, on aptitude l with room above the
  // limit. ikuseiryoku is 100.
  senshu_koukou_rec& r = senshu_koukou_table[id];
  r.koukou_id = 2;
  r.grade = grade;
  r.limit_offset = 99470.0;
  r.curve_b = l * 1e-4;
  r.curve_a = static_cast<double>(limit_curve(l, r.limit_offset) + room) * 1e-9;
  r.aptitude_target = target;
  r.growth_base = 1600;
  r.limit_breaks = r.limit_hits = r.growth_steps = 0;
  koukou_table[2].ikuseiryoku = 100;
  koukou_table[2].meishou_bonus = 0;
}

TEST_F(SeasonRunners, HighSchoolGrowthStep) {
  int steps = 0, hits_at_limit = 0, from_target_down = 0;
  for (uint32_t seed = 1; steps < 300; ++seed) {
    rand_seed(seed);
    // A runner on his own target of 1500 still moves down by 1..10 when he steps.
    // train_together_grew is set exactly when a step happens.
    set_koukou_runner(80, 1500, 1500, 4000);
    train_together_active = 1;
    train_together_grew = 0;
    senshu_koukou_growth(80);
    const senshu_koukou_rec& r = senshu_koukou_table[80];
    if (r.growth_steps == 0) {
      ASSERT_EQ(train_together_grew, 0);
      ASSERT_EQ(aptitude(r), 1500);
      continue;
    }
    ++steps;
    ASSERT_EQ(train_together_grew, 1);
    ASSERT_LE(aptitude(r), 1499) << "a runner on his target still moves down";
    ASSERT_GE(aptitude(r), 1490);
    ASSERT_LT(headroom(r), 4000);
    from_target_down++;
    // From the limit: a hit, then headroom 0..10 or a break lowering the offset.
    rand_seed(seed);
    set_koukou_runner(81, 1480, 1500, 0);
    senshu_koukou_growth(81);
    const senshu_koukou_rec& s = senshu_koukou_table[81];
    ASSERT_EQ(s.limit_hits, 1);
    ASSERT_GE(aptitude(s), 1481);
    if (s.limit_breaks == 0) {
      ASSERT_GE(headroom(s), 0);
      ASSERT_LE(headroom(s), 10);
    } else {
      ++hits_at_limit;
      ASSERT_LE(s.limit_offset, 99470.0 - 25);
      ASSERT_GE(headroom(s), 25) << "a high-school break lowers the curve but not the power";
    }
  }
  EXPECT_NEAR(hits_at_limit / 300.0, 0.33, 0.08);
  EXPECT_EQ(from_target_down, 300);
  train_together_active = 0;
  train_together_grew = 0;
}

TEST_F(SeasonRunners, ThirdYearHighSchoolGainFromYearTwo) {
  for (uint32_t seed = 1, checked = 0; checked < 30; ++seed) {
    int64_t gain[2];
    bool stepped = true;
    for (int year = 1; year <= 2; ++year) {
      game_year = year;
      rand_seed(seed);
      // With 6000 of headroom the 3rd-year runner never hits his limit. His year-2 gain must be
      // the year-1 gain times 36 / 27, with integer division.
      set_koukou_runner(82, 1500, 1540, 6000, 3);
      senshu_koukou_growth(82);
      const senshu_koukou_rec& r = senshu_koukou_table[82];
      stepped = r.growth_steps == 1;
      gain[year - 1] = 6000 - headroom(r);
    }
    if (!stepped) continue;
    ++checked;
    ASSERT_GT(gain[0], 0);
    ASSERT_EQ(gain[1], gain[0] * 36 / 27);
  }
  game_year = 1;
}

// ---- school rankings ---------------------------------------------------------------

TEST(SeasonRankings, StableTiesAndPrefectureRanks) {
  season_world_build(61);
  // All schools share fame 10, which leaves ties to be broken by id. School 5 has by far the most
  // fame, so it ranks first.
  for (int k = 0; k < KOUKOU_COUNT; ++k) koukou_table[k].meisei = 10;
  koukou_table[100].meisei = 50;
  koukou_table[147].meisei = 50;  // same prefecture as 100 (100 % 47 == 147 % 47)
  koukou_table[5].meisei = 2147480000;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) senshu_koukou_table[h].best_5000 = 59940.0;
  // School 9 ran the 5000 m with seven runners; school 3 with one.
  for (int i = 0; i < 7; ++i) senshu_koukou_table[9 + KOUKOU_COUNT * i].best_5000 = 900.0 + i;
  senshu_koukou_table[3].best_5000 = 850.0;
  // School 2's runners carry the other no-time value of a race not run.
  for (int i = 0; i < 15; ++i) senshu_koukou_table[2 + KOUKOU_COUNT * i].best_5000 = 360001.0;
  koukou_rankings_update();
  EXPECT_EQ(koukou_table[5].meisei_rank_national, 0);
  EXPECT_EQ(koukou_table[100].meisei_rank_national, 1);
  EXPECT_EQ(koukou_table[147].meisei_rank_national, 2);
  EXPECT_EQ(koukou_table[100].meisei_rank_todoufuken, 0);
  EXPECT_EQ(koukou_table[147].meisei_rank_todoufuken, 1);
  EXPECT_EQ(koukou_table[0].meisei_rank_national, 3) << "equal fame: lower id first";
  EXPECT_EQ(koukou_table[1].meisei_rank_national, 4);
  EXPECT_EQ(koukou_table[9].top7_rank_national[1], 0);
  // The seven times 900..906 sum to 6321, and 6321 / 7 = 903.
  EXPECT_EQ(koukou_table[9].top7_average[1], (900 * 7 + 21) / 7);
  EXPECT_EQ(koukou_table[3].top7_rank_national[1], 1);
  // One time of 850 plus six no-times gives 360490 / 7, which truncates to 51498. That ranks
  // second, behind school 9.
  EXPECT_EQ(koukou_table[3].top7_average[1], trunc_i32((850.0 + 6 * 59940.0) / 7));
  EXPECT_EQ(koukou_table[0].top7_rank_national[1], 2) << "no times: ranked by id after the rest";
  EXPECT_EQ(koukou_table[0].top7_average[1], 59940);
  EXPECT_EQ(koukou_table[2].top7_rank_national[1], 4) << "360001 counts as no time (59940)";
  EXPECT_EQ(koukou_table[2].top7_average[1], 59940);
  EXPECT_EQ(koukou_table[1740].top7_rank_national[1], KOUKOU_COUNT - 1);
  // School 47 shares prefecture 0 with school 0, so in that prefecture it ranks 1, behind school 0
  // on id.
  EXPECT_EQ(koukou_table[0 + 47].top7_rank_todoufuken[1], 1);
  // The work arrays keep the last sort, the 10000 m one (nobody has a time there).
  EXPECT_EQ(koukou_finish_order[0], 0);
  EXPECT_EQ(koukou_finish_order[KOUKOU_COUNT - 1], KOUKOU_COUNT - 1);
  // Each school's key is the sum of seven no-times, 7 * 59940, because no runner has a 10000 m
  // time.
  EXPECT_EQ(koukou_team_sort_keys[0], 7 * 59940.0);
}

// The top-seven averages of 5000 m and 10000 m over a school's seven fastest:
// a runner without a time (59940, or 360001 from a race not run)
// counts as 59940 when he is among the seven, which lifts the average past
// 59940 / 7 (the mark the pages read as "counts a runner without a time"), and
// gives his place to an eighth runner with a time.
TEST(SeasonRankings, TopSevenAverageWithARunnerWithoutATime) {
  season_world_build(62);
  const double kNone = 59940.0, kNotRun = 360001.0;
  // Every runner starts without a time at either distance; each case then fills in one school at
  // one distance.
  for (senshu_koukou_rec& r : senshu_koukou_table) r.best_5000 = r.best_10000 = kNone;
  struct top7_case {
    int school, dist;              // dist 1: 5000 m, 2: 10000 m
    std::vector<double> times;     // of the school's runners by id; the rest have none
    int32_t average;
  } const cases[] = {
      {11, 1, {900, 901, 902, 903, 904, 905, 906, 950}, 903},
      {12, 1, {900, 901, 902, 903, 904, 905, kNone}, 9336},           // (5415 + 59940) / 7
      {13, 1, {900, 901, kNone, 902, 903, 904, 905, 910}, 903},       // the eighth takes his place
      {14, 1, {900, 901, 902, 903, 904, 905, kNotRun, kNotRun, kNotRun, kNotRun, kNotRun, kNotRun, kNotRun, kNotRun,
               kNotRun},
       9336},  // 360001 counts as 59940
      {15, 2, {1900, 1901, 1902, 1903, 1904, 1905, 1906}, 1903},
      {16, 2, {1900, 1901, 1902, kNone, 1903, 1904, 1905}, 10193},    // (11415 + 59940) / 7
      {17, 2, {kNotRun, 1900, 1901, 1902, 1903, 1904, 1905, 1920}, 1905},  // (11415 + 1920) / 7
  };
  for (const top7_case& c : cases)
    for (size_t i = 0; i < c.times.size(); ++i) {
      // The i-th listed time belongs to the school's i-th runner, slot school + KOUKOU_COUNT * i.
      senshu_koukou_rec& r = senshu_koukou_table[c.school + KOUKOU_COUNT * static_cast<int>(i)];
      (c.dist == 1 ? r.best_5000 : r.best_10000) = c.times[i];
    }
  koukou_rankings_update();
  for (const top7_case& c : cases) {
    SCOPED_TRACE(c.school);
    const koukou_rec& k = koukou_table[c.school];
    // For school 12, six times summing to 5415 plus one 59940 give 65355 / 7, which truncates to
    // 9336.
    EXPECT_EQ(k.top7_average[c.dist], c.average);
    // The no-time flag must hold exactly when the average is at least 59940 / 7 = 8562.
    EXPECT_EQ(roster_detail::koukou_top7_counts_no_time(k.top7_average[c.dist]), c.average >= 59940 / 7);
    EXPECT_EQ(k.top7_average[3 - c.dist], 59940);  // the other distance: nobody has a time
  }
}

}  // namespace
