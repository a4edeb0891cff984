// The high-school row engine against a plain transcription of the per-row
// algorithm (bubble sorts over the field, every pack step looping over the pack
// numbers 1..n), on the shipped course (a 100-row first stage, 30-row stages),
// and direct cases of the terms only the high-school row has.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/kit.h"
#include "koukou_test_util.h"
#include "univ_ekiden/relay.h"
#include "univ_ekiden/relay_results.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// Every reference step and every engine call in this file uses this one relay description.
const koukou_relay_desc& D = koukou_relay_yosenkoukou;

// ---------------- the reference: a plain transcription --------------------------

double T_of(const senshu_koukou_rec& s, double x) {
  // Time to run distance x on the runner's quadratic curve, passed through koukou_time_correct; a
  // row is 100 of these units, so a 100-row stage is 10000.
  return koukou_time_correct(s.curve_a * x * x + s.curve_b * x, x);
}
using qvtest::ref_heat;
using qvtest::ref_wind;
senshu_koukou_rec& R(int id) { return senshu_koukou_table[id]; }
koukou_rec& S(int id) { return koukou_table[R(id).koukou_id]; }

// Sorts keys ascending and moves ids alongside; swapping only on a strict greater keeps equal keys
// in their incoming slot order, and the engine's row order must match that.
void bubble(int32_t* ids, double* keys, int n) {
  for (int pass = 0; pass < n - 1; ++pass)
    for (int i = 0; i < n - 1; ++i)
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(ids[i], ids[i + 1]);
      }
}

// Reference for n schools of 15 runners each: it must consume random draws in the same order and
// number as koukou_compute_all and leave byte-identical runner, school and time-loss records.
void ref_race(int n) {
  const int N = 15 * n;
  for (int i = 0; i < n; ++i) {
    koukou_rec& t = koukou_table[race_school_list[i]];
    t.race_total = 0;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) t.row_times[k][r] = 360001;
  }
  for (int j = 0; j < N; ++j) R(race_runner_list[j]).breakaway = R(race_runner_list[j]).dropped = R(race_runner_list[j]).pack_leader = 0;
  for (int i = 0; i < EIKYOU_RECORDS; ++i) {
    eikyou_rec& e = eikyou_table[i];
    const double raw = e.raw_time;
    // Clears the accumulated losses; raw_time is saved and written back so it survives the clear.
    std::memset(&e.uphill, 0, sizeof(double) * 18);
    e.runner = -1;
    e.kukan = -1;
    e.raw_time = raw;
  }
  for (int s = 0; s < race_stage_count; ++s)
    for (int j = 0; j < N; ++j) {
      const int id = race_runner_list[j];
      senshu_koukou_rec& r = R(id);
      // Only a runner whose stage for his current grade is s is bound to that stage; raw_time is
      // his curve time over the whole stage.
      if (r.yosenkoukou_stage[r.grade - 1] != s) continue;
      eikyou_rec& e = eikyou_table[id];
      e.runner = id;
      e.team = r.koukou_id;
      e.kukan = s;
      std::memcpy(e.name, r.name, 13);
      e.grade = r.grade;
      e.raw_time = T_of(r, 100.0 * course_rows[s]);
    }
  std::vector<int32_t> order(N);
  std::vector<double> keys(N);
  double alt = 0;
  for (int s = 0; s < race_stage_count; ++s) {
    const int Rn = course_rows[s];
    const double d = 100.0 * Rn;
    for (int j = 0; j < N; ++j) {
      senshu_koukou_rec& r = R(race_runner_list[j]);
      // Mean speed over the stage distance on the runner's curve; every flat row then takes 100 /
      // base_speed.
      r.base_speed = d / T_of(r, d);
      r.stage_elapsed = 0;
      r.pack_id = r.breakaway = r.dropped = 0;
      r.fade_debt = 0;
      r.running = r.yosenkoukou_stage[r.grade - 1] == s;
      if (r.running) r.yosenkoukou_time[r.grade - 1] = 0;
    }
    for (int row = 0; row < Rn; ++row) {
      const double g = course_elevation[s][row];
      // step 1
      for (int j = 0; j < N; ++j) {
        const int id = race_runner_list[j];
        senshu_koukou_rec& r = R(id);
        if (!r.running) {
          r.row_time = 3600001;
          continue;
        }
        eikyou_rec& e = eikyou_table[id];
        const double v = r.base_speed;
        double t;
        // Slopes within 1e-7 of zero count as flat. On a rise of 0.01 with uphill 0 the speed
        // factor is 0.956, so the row takes about 104.6 / v instead of 100 / v, and the extra goes
        // to e.uphill.
        if (g > 1e-7) {
          t = 100 / ((1 - (0.044 - r.uphill * 0.00017 * 0.65) * (g / 0.01)) * v);
          e.uphill += t - 100 / v;
        } else if (g < -1e-7) {
          t = 100 / ((1 + (r.downhill * 0.00018 * 0.58 + 0.00965) * (-g / 0.01)) * v);
          e.downhill += t - 100 / v;
        } else {
          t = 100 / v;
        }
        const double inj = r.injured == 1 ? 0.2 : 0;
        const double fat = r.fatigue * 0.0003 * 1 / 1;
        const double con = (100 - r.condition) * 0.0003 * 1 / 1;
        const double wi = ref_wind(wind_class, r.wind_res);
        const double he = ref_heat(weather_class, r.heat_res);
        // Cold counts only in weather class 4, once the altitude summed over earlier rows, times
        // 100, passes 700.
        const double co = (weather_class == 4 && 100 * alt > 700) ? (100 - r.cold_res) * 0.0005 : 0;
        double ex = 0;
        // Each earlier grade in which the runner had a stage takes 0.001 off, and 0.002 more when
        // that stage was this same s.
        for (int y = r.grade - 2; y >= 0; --y)
          if (r.yosenkoukou_stage[y] >= 0) {
            ex += -0.001;
            if (r.yosenkoukou_stage[y] == s) ex += -0.002;
          }
        e.injury += t * inj;
        e.fatigue += t * fat;
        e.condition += t * con;
        e.wind += t * wi;
        e.heat += t * he;
        e.cold += t * co;
        e.experience += t * ex;
        // Every term is a fraction of the slope-adjusted time t; each is logged in its own loss
        // field and all are summed into the row time.
        double rt = t + t * (inj + fat + con + wi + he + co + ex);
        // pack_id here still holds last row's value, and each runner starts a stage at 0, so the
        // solo penalty begins at row 2 for runners outside a pack.
        if (row >= 2 && r.pack_id == 0) {
          const double u = (100 - r.solo) * 0.0003 * rt;
          rt += u;
          e.solo += u;
        }
        // Repayment window: on 100 rows int(66.67) = 66 < row < 95, so rows 67 to 94. The debt is
        // spread over the window rows left, at most 5 per row: a debt of 20 at row 67 gives 20 /
        // 28 ≈ 0.71.
        if (static_cast<int>(2 * Rn / 3.0) < row && row < Rn - 5 && r.pack_id == 0 && r.fade_debt > 0.999) {
          const double m = std::min(5.0, r.fade_debt / (Rn - row - 5));
          rt += m;
          r.fade_debt -= m;
          // The repaid amount is split between the pack and push shares in proportion to what is
          // left of each.
          if (e.fade_pack_left + e.fade_push_left > 0.01) {
            const double q = e.fade_pack_left / (e.fade_pack_left + e.fade_push_left) * m;
            e.fade_pack += q;
            e.fade_pack_left -= q;
            e.fade_push += m - q;
            e.fade_push_left -= m - q;
          }
        }
        // Spurt rows: on 100 rows int(96) < row gives 97 to 99; on 30 rows int(28.8) leaves only
        // row 29. Each adds the same gap between the pace over an eighth of the stage and over all
        // of it.
        if (static_cast<int>(48 * Rn / 50.0) < row) {
          const double delta = 100 * T_of(r, d / 8) / (d / 8) - 100 * T_of(r, d) / d;
          rt += delta;
          e.spurt += delta;
        }
        r.row_time = rt;
      }
      // step 2
      int m = 0;
      // Slots past the running runners keep key 3600001 and id 0.
      for (int j = 0; j < N; ++j) {
        keys[j] = 3600001;
        order[j] = 0;
      }
      for (int j = 0; j < N; ++j) {
        const int id = race_runner_list[j];
        if (!R(id).running) continue;
        order[m] = id;
        // Rank key: the school's total so far plus this row's time.
        keys[m] = S(id).race_total + R(id).row_time;
        ++m;
      }
      bubble(order.data(), keys.data(), n);
      // step 3
      for (int q = 0; q < n; ++q) {
        senshu_koukou_rec& r = R(order[q]);
        // A breakaway or dropped flag clears once the row is more than 5 past the row that set it,
        // i.e. in the sixth row after.
        if (r.breakaway == 1 && r.breakaway_row + 5 < row) r.breakaway = 0;
        if (r.dropped == 1 && r.dropped_row + 5 < row) r.dropped = 0;
      }
      for (int j = 0; j < N; ++j) R(race_runner_list[j]).pack_id = 0;
      // On 100 rows H = 50, TT = 66 and F = 83; on 30 rows 15, 20 and 25.
      const int H = static_cast<int>(Rn / 2.0), TT = static_cast<int>(2 * Rn / 3.0), F = static_cast<int>(5 * Rn / 6.0);
      // step 5
      if (Rn > 30 && row <= F) {
        // Pack gap: 7 on stage 0 (else 3) before H, 3.5 (else 1.5) up to TT, and 0.5 up to F;
        // stages of 30 rows or fewer never enter this block.
        const double w = row < H ? (s == 0 ? 7 : 3) : row <= TT ? (s == 0 ? 3.5 : 1.5) : 0.5;
        int head = -1, head_no = 0;
        double K = 0;
        for (int q = 0; q < n; ++q) {
          senshu_koukou_rec& r = R(order[q]);
          if (r.breakaway == 1 || r.dropped == 1) continue;
          // Runs at most twice: a runner out of reach of the current head clears it and comes
          // round again as the next head. With w = 7 and keys 100, 105, 109, the first two form
          // pack 1 and 109 opens pack 3.
          for (;;) {
            if (head < 0) {
              head = order[q];
              head_no = q + 1;
              K = keys[q];
              break;
            }
            if (keys[q] < K + w) {
              // The head takes the pack number only when someone joins, so a lone head stays at 0;
              // pack numbers are 1-based places, hence the 1..n loops below.
              r.pack_id = head_no;
              R(head).pack_id = head_no;
              break;
            }
            head = -1;
          }
        }
      }
      for (int j = 0; j < N; ++j) R(race_runner_list[j]).pack_leader = 0;
      // step 7
      for (int p = 1; p <= n; ++p) {
        pack_leader_ids[p] = -1;
        // The leader is the highest charisma strictly above 0, the first in order on ties; a pack
        // whose members all have 0 gets no leader and is skipped in the later steps.
        int best = 0;
        for (int q = 0; q < n; ++q)
          if (R(order[q]).pack_id == p && R(order[q]).charisma > best) {
            best = R(order[q]).charisma;
            pack_leader_ids[p] = order[q];
          }
        if (pack_leader_ids[p] >= 0) R(pack_leader_ids[p]).pack_leader = 1;
      }
      // step 8
      for (int p = 1; p <= n; ++p) {
        if (pack_leader_ids[p] < 0) continue;
        const senshu_koukou_rec& L = R(pack_leader_ids[p]);
        for (int q = 0; q < n; ++q) {
          senshu_koukou_rec& r = R(order[q]);
          if (r.pack_id != p) continue;
          eikyou_rec& e = eikyou_table[order[q]];
          // A member slower than the leader adds the gap times muri_group_factor to his strain; an
          // equal or faster one repays 0.8 of the gap, with the debt and both shares clamped at 0.
          const double dd = r.row_time - L.row_time;
          if (dd > 0) {
            r.fade_debt += dd * muri_group_factor;
            e.fade_pack_left += dd * muri_group_factor;
          } else {
            r.fade_debt += 0.8 * dd;
            if (r.fade_debt < 0) r.fade_debt = 0;
            const double ch = 0.8 * dd, sum = e.fade_pack_left + e.fade_push_left;
            const double pk = sum > 0.01 ? e.fade_pack_left / sum * ch : 0;
            e.fade_pack_left += pk;
            if (e.fade_pack_left < 0) e.fade_pack_left = 0;
            e.fade_push_left = e.fade_push_left + ch - pk;
            if (e.fade_push_left < 0) e.fade_push_left = 0;
          }
        }
      }
      // steps 9 to 11
      const int Nd = row < H ? 99999 : row <= TT ? 9999 : row <= F ? 199 : 0;
      // A draw is made only when the earlier terms of its condition hold, in step, pack and place
      // order; changing that order or the short-circuiting shifts every later draw. Step 11 is
      // skipped on stage 0.
      for (int step = 9; step <= 11; ++step) {
        if (step == 11 && s < 1) continue;
        for (int p = 1; p <= n; ++p) {
          if (pack_leader_ids[p] < 0) continue;
          const double lt = R(pack_leader_ids[p]).row_time;
          for (int q = 0; q < n; ++q) {
            senshu_koukou_rec& r = R(order[q]);
            if (r.pack_id != p) continue;
            if (step == 9 && r.row_time < lt && rand_upto(Nd) < r.temper) {
              r.pack_id = 0, r.breakaway = 1, r.breakaway_row = row;
            } else if (step == 10 && r.row_time > lt && rand_upto(Nd) < 100 - r.temper) {
              r.pack_id = 0, r.dropped = 1, r.dropped_row = row;
            } else if (step == 11 && r.row_time < lt && S(order[q]).target_place < q && rand_upto(99) < r.temper) {
              r.pack_id = 0, r.breakaway = 1, r.breakaway_row = row;
            }
          }
        }
      }
      // step 12
      for (int p = 1; p <= n; ++p) {
        if (pack_leader_ids[p] < 0) continue;
        const int L = pack_leader_ids[p];
        // Each remaining member is moved to the leader's total plus 0.01, 0.02 and so on in place
        // order (a leader at 500.00 gives 500.01, 500.02), and the shift is logged as pack loss.
        const double K = S(L).race_total + R(L).row_time;
        double c = 0.01;
        for (int q = 0; q < n; ++q) {
          senshu_koukou_rec& r = R(order[q]);
          if (r.pack_id != p || order[q] == L || r.breakaway == 1 || r.dropped == 1) continue;
          const double delta = K - (S(order[q]).race_total + r.row_time) + c;
          r.row_time += delta;
          eikyou_table[order[q]].pack += delta;
          c += 0.01;
        }
      }
      // step 13
      if (s >= 1 && row < H)
        for (int q = 0; q < n; ++q) {
          senshu_koukou_rec& r = R(order[q]);
          // From stage 1 on and in the first half, runners outside a pack and placed behind their
          // school's target take off a draw bounded by temper, in hundredths, and owe it times
          // muri_front_factor.
          if (r.pack_id != 0 || !(S(order[q]).target_place < q)) continue;
          const double x = rand_upto(r.temper) * 0.01;
          r.row_time -= x;
          r.fade_debt += x * muri_front_factor;
          eikyou_table[order[q]].front_push -= x;
          eikyou_table[order[q]].fade_push_left += x * muri_front_factor;
        }
      // step 14
      for (int q = 0; q < n; ++q) {
        const int id = order[q];
        senshu_koukou_rec& r = R(id);
        const int y = r.grade - 1;
        // The row is recorded for the runner's current grade and added to his stage, grade and
        // school totals; race_total feeds the next row's keys.
        eikyou_table[id].run_time += r.row_time;
        r.stage_times[y][row] = r.row_time;
        S(id).row_times[s][row] = r.row_time;
        r.stage_elapsed += r.row_time;
        r.yosenkoukou_time[y] += r.row_time;
        S(id).race_total += r.row_time;
        r.pack_states[y][row] = r.pack_id;
        r.breakaway_states[y][row] = r.breakaway;
        r.dropped_states[y][row] = r.dropped;
      }
      // Altitude is added after the row, so a row's cold term sees only the rows before it.
      alt += g;
    }
    // step 15
    std::vector<int32_t> ids(order.begin(), order.begin() + n);
    std::vector<double> k2(n);
    // Stage places come from grade times over the n runners ordered in the stage's last row,
    // 0-based.
    for (int q = 0; q < n; ++q) k2[q] = R(ids[q]).yosenkoukou_time[R(ids[q]).grade - 1];
    bubble(ids.data(), k2.data(), n);
    for (int q = 0; q < n; ++q) R(ids[q]).yosenkoukou_place[R(ids[q]).grade - 1] = q;
  }
}

// ---------------- fixture -------------------------------------------------------------------

class KoukouEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<koukou_game_dir>();
  }
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
  }
  // World, course, field of prefecture p and the computer's entries.
  int prepare(uint64_t seed, int p) {
    // Order matters: world, course, every entry cleared to NOT_RUN, counts zeroed, computer
    // assignment, and last the field, whose school count is returned.
    build_koukou_world(seed);
    EXPECT_TRUE(load_course_limited(D.course, D.count_fail, D.slope_fail, D.echo_fail, 7, KOUKOU_STAGE_MAX_ROWS));
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) koukou_set_entry(senshu_koukou_table[i], D.krelay, NOT_RUN);
    std::memset(koukou_counts, 0, sizeof koukou_counts);
    koukou_entry_computer_assignment(D);
    return koukou_build_field(D, p, -1);
  }
  std::unique_ptr<koukou_game_dir> dir_;
};

// A snapshot of one field by slot: 15 runners and their time-loss records per school, then the
// schools.
struct field_copy {
  std::vector<senshu_koukou_rec> runners;
  std::vector<koukou_rec> schools;
  std::vector<eikyou_rec> eikyou;
};
field_copy take(int n) {
  field_copy c;
  for (int j = 0; j < 15 * n; ++j) {
    c.runners.push_back(senshu_koukou_table[race_runner_list[j]]);
    c.eikyou.push_back(eikyou_table[race_runner_list[j]]);
  }
  for (int i = 0; i < n; ++i) c.schools.push_back(koukou_table[race_school_list[i]]);
  return c;
}
// Writes a snapshot back to the same slots, so the engine and the reference start from identical
// records.
void put(const field_copy& c, int n) {
  for (int j = 0; j < 15 * n; ++j) {
    senshu_koukou_table[race_runner_list[j]] = c.runners[j];
    eikyou_table[race_runner_list[j]] = c.eikyou[j];
  }
  for (int i = 0; i < n; ++i) koukou_table[race_school_list[i]] = c.schools[i];
}

// Index of the first differing byte, or n when all n are equal.
size_t first_difference(const void* a, const void* b, size_t n) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  size_t i = 0;
  while (i < n && x[i] == y[i]) ++i;
  return i;
}

// For three seeds and three prefectures, the engine and the reference run from the same snapshot
// and seed; the next draw after each must agree, showing equal draw counts, and every record must
// match byte for byte.
TEST_F(KoukouEngine, RowsAndDrawsMatchThePlainAlgorithm) {
  int packs_long = 0, packs_short = 0;
  for (uint64_t seed : {1u, 7u, 23u}) {
    for (int p : {SMALL_PREF, 3, BIG_PREF}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " prefecture " << p);
      const int n = prepare(seed, p);
      ASSERT_GT(n, 0);
      ASSERT_EQ(course_rows[0], 100);
      ASSERT_EQ(course_rows[1], 30);
      const field_copy before = take(n);
      rand_seed(static_cast<uint32_t>(seed));
      koukou_compute_all(D, true);
      const int engine_next = rand_upto(1 << 30);
      const field_copy engine = take(n);
      put(before, n);
      rand_seed(static_cast<uint32_t>(seed));
      ref_race(n);
      EXPECT_EQ(rand_upto(1 << 30), engine_next) << "a different number of draws";
      const field_copy ref = take(n);
      for (int j = 0; j < 15 * n; ++j) {
        ASSERT_EQ(std::memcmp(&engine.runners[j], &ref.runners[j], sizeof(senshu_koukou_rec)), 0)
            << "runner slot " << j << " byte " << first_difference(&engine.runners[j], &ref.runners[j], sizeof(senshu_koukou_rec));
        ASSERT_EQ(std::memcmp(&engine.eikyou[j], &ref.eikyou[j], sizeof(eikyou_rec)), 0) << "time losses of slot " << j << " byte "
                                                                                            << first_difference(&engine.eikyou[j], &ref.eikyou[j], sizeof(eikyou_rec));
      }
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(std::memcmp(&engine.schools[i], &ref.schools[i], sizeof(koukou_rec)), 0) << "school slot " << i;
      // Counts pack rows on long and on 30-row stages, to show the cases form packs at all and
      // that short stages form none.
      for (const senshu_koukou_rec& r : engine.runners) {
        const int e = r.yosenkoukou_stage[r.grade - 1];
        for (int row = 0; e >= 0 && row < course_rows[e]; ++row)
          if (r.pack_states[r.grade - 1][row] != 0) (course_rows[e] > 30 ? packs_long : packs_short)++;
      }
    }
  }
  EXPECT_GT(packs_long, 0) << "the cases must form packs";
  EXPECT_EQ(packs_short, 0) << "stages of 30 rows or fewer form no packs";
}

// The stage-1 runners of the big prefecture made alike (equal row times) and
// their schools' totals 0 and 1 s by slot: the row order takes each group of
// equal keys in slot order.
TEST_F(KoukouEngine, RowOrderKeepsSlotOrderOnEqualKeys) {
  const int n = prepare(3, BIG_PREF);
  ASSERT_GE(n, 17);
  koukou_race_setup(D, true);
  std::vector<int32_t> runners;  // the stage-1 runner of each school slot, in slot order
  for (int j = 0; j < 15 * n; ++j)
    if (koukou_entry(R(race_runner_list[j]), D.krelay) == 0) runners.push_back(race_runner_list[j]);
  ASSERT_EQ(static_cast<int>(runners.size()), n);
  // Each stage-1 runner becomes a copy of the first, keeping his school, so row times are equal
  // and keys differ only by race_total.
  const senshu_koukou_rec model = R(runners[0]);
  for (int id : runners) {
    const int32_t school = R(id).koukou_id;
    R(id) = model;
    R(id).koukou_id = school;
  }
  // Totals alternate 0 and 1 by slot, so after row 0 the order is the even slots and then the odd
  // slots, each in slot order; with n = 17, evens is 9.
  for (int i = 0; i < n; ++i) koukou_table[race_school_list[i]].race_total = i % 2;
  koukou_stage_setup(D, 0);
  koukou_row(D, 0, 0);
  std::vector<int32_t> want;
  for (int odd : {0, 1})
    for (int i = odd; i < n; i += 2) want.push_back(runners[i]);
  EXPECT_EQ(std::vector<int32_t>(koukou_row_order, koukou_row_order + n), want);
  const int evens = (n + 1) / 2;
  EXPECT_EQ(koukou_sort_keys[0], koukou_sort_keys[evens - 1]);  // the ties are real
  EXPECT_EQ(koukou_sort_keys[evens], koukou_sort_keys[n - 1]);
  EXPECT_LT(koukou_sort_keys[evens - 1], koukou_sort_keys[evens]);
}

TEST_F(KoukouEngine, SpurtOnlyInTheLastRowsAndRepaymentWindow) {
  // On a 100-row stage the spurt runs in rows 97 to 99 and strain is repaid in rows 67 to 94.
  const int n = prepare(5, SMALL_PREF);
  ASSERT_GT(n, 0);
  koukou_race_setup(D, true);
  koukou_stage_setup(D, 0);
  int runner = -1;
  for (int j = 0; j < 15 * n && runner < 0; ++j)
    if (senshu_koukou_table[race_runner_list[j]].running == 1) runner = race_runner_list[j];
  ASSERT_GE(runner, 0);
  senshu_koukou_rec& r = senshu_koukou_table[runner];
  const double d = 10000.0;
  // The per-row spurt: after row 97 the log holds it once, after row 99 three times.
  const double want = 100 * T_of(r, d / 8) / (d / 8) - 100 * T_of(r, d) / d;
  ASSERT_NE(want, 0.0);
  std::vector<double> spurt_after(100), fade_after(100);
  for (int row = 0; row < 100; ++row) {
    // Set at row 60, before the window opens at 67, so repayment has debt to work on; rows 95 to
    // 99 must leave it unchanged.
    if (row == 60) r.fade_debt = 20.0;  // owed by now, whatever the packs did
    koukou_row(D, 0, row);
    spurt_after[row] = eikyou_table[runner].spurt;
    fade_after[row] = r.fade_debt;
  }
  EXPECT_EQ(spurt_after[96], 0.0);
  EXPECT_DOUBLE_EQ(spurt_after[97], want);
  EXPECT_DOUBLE_EQ(spurt_after[99], 3 * want);
  EXPECT_EQ(fade_after[95], fade_after[99]) << "nothing is repaid in the last five rows";
}

TEST(KoukouTopTen, InsertionKeepsEqualTimesAheadAndDropsTheLast) {
  struct table {
    int32_t time[10], year[10], grade[10];
    char runner[10][NAME_LEN], school[10][NAME_LEN];
  };
  // Static, so year, grade and school start zeroed.
  static table t;
  for (int j = 0; j < 10; ++j) {
    t.time[j] = 100 + 10 * j;  // 100, 110, ..., 190
    std::snprintf(t.runner[j], NAME_LEN, "r%d", j);
  }
  struct step {
    int32_t time;
    int want_place;
  };
  // Places are 0-based: 110 goes after the existing 110 at 1, 99 goes first, 500 returns 10 and is
  // not entered, and 165 lands at 9, pushing 170 out; each insertion drops the last time.
  const step steps[] = {{110, 2}, {99, 0}, {500, 10}, {165, 9}};
  static const char name[NAME_LEN] = "new", school[NAME_LEN] = "school";  // name fields, 13 bytes
  for (const step& s : steps) {
    const int got = relay_top10_insert(t.time, t.year, t.runner, t.school, t.grade, s.time, 2, name, school);
    EXPECT_EQ(got, s.want_place) << s.time;
  }
  const int32_t want[10] = {99, 100, 110, 110, 120, 130, 140, 150, 160, 165};
  for (int j = 0; j < 10; ++j) EXPECT_EQ(t.time[j], want[j]) << j;
  EXPECT_STREQ(t.runner[2], "r1") << "an equal time stays ahead";
  EXPECT_STREQ(t.runner[3], "new");
}

}  // namespace
