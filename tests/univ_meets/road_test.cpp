// The road races: the row time as a table of cases, the fast row against a
// plain transcription of the rules, and whole races of both kinds on holiday.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "golden.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "meet_test_util.h"
#include "season/event_routines.h"
#include "univ_meets/road_race.h"
#include "world/world.h"

namespace {

class RoadRow : public ::testing::Test {
 protected:
  // Seed 3, with the same two further arguments that RoadRace::world passes for the team
  // qualifier.
  void SetUp() override { build_meet_world(3, 10, 15); }
};

// Resets runner slot 5 to neutral values and returns it, so each case overrides only the fields it
// tests. Every call overwrites the same record, so nothing from one case carries into the next.
// Grade 2 makes the per-grade arrays use index 1.
senshu_univ_rec& plain(double v) {
  senshu_univ_rec& s = senshu_univ_table[5];
  s.base_speed = v;
  s.condition = 100;
  s.fatigue = 0;
  s.injured = 0;
  s.wind_res = s.heat_res = s.cold_res = 50;
  s.uphill = s.downhill = 99;
  s.solo = 40;
  s.tenacity = 99;
  s.spurt = 0;
  s.pack_id = 0;
  s.fade_debt = 0;
  s.grade = 2;
  return s;
}

TEST_F(RoadRow, RowTimeCases) {
  race_stage_count = 1;
  course_rows[0] = 211;  // H 105, T 140, F 175
  struct rcase {
    const char* what;
    int r;
    double slope, v;
    int weather, tenacity, spurt, pack;
    double debt, altitude;
    double want;
  } cases[] = {
      {"flat", 0, 0.0, 5.0, 0, 99, 0, 0, 0, 0, 100 / 5.0},
      {"tiny slope counts as flat", 0, 0.00000009, 5.0, 0, 99, 0, 0, 0, 0, 100 / 5.0},
      {"uphill 1% at 99", 0, 0.01, 5.0, 0, 99, 0, 0, 0, 0, 100 / (0.9669395 * 5.0)},
      {"downhill 1% at 99", 0, -0.01, 5.0, 0, 99, 0, 0, 0, 0, 100 / (1.0199856 * 5.0)},
      {"alone in row 1: no solo term", 1, 0.0, 5.0, 0, 99, 0, 0, 0, 0, 20.0},
      {"alone from row 2: solo term", 2, 0.0, 5.0, 0, 99, 0, 0, 0, 0, 20.0 * (1 + 60 * 0.0003)},
      {"in a pack: no solo term", 2, 0.0, 5.0, 0, 99, 0, 3, 0, 0, 20.0},
      {"no repayment up to T", 140, 0.0, 5.0, 0, 99, 0, 3, 10, 0, 20.0},
      {"repayment after T", 141, 0.0, 5.0, 0, 99, 0, 0, 10, 0, 20.0 * 1.018 + 10.0 / 62},
      {"repayment at most 5 s", 141, 0.0, 5.0, 0, 99, 0, 0, 1000, 0, 20.0 * 1.018 + 5.0},
      {"no repayment in a pack", 141, 0.0, 5.0, 0, 99, 0, 2, 1000, 0, 20.0},
      {"no tenacity in row 149", 149, 0.0, 5.0, 0, 1, 0, 2, 0, 0, 20.0},
      {"tenacity from row 150", 150, 0.0, 5.0, 0, 1, 0, 2, 0, 0, 20.0 + 98 * 3 / 98.0},
      {"tenacity in row 202", 202, 0.0, 5.0, 0, 1, 0, 2, 0, 0, 20.0 + 98 * 3 / 98.0},
      {"spurt from row 203, no tenacity", 203, 0.0, 5.0, 0, 1, 49, 2, 0, 0, 20.0 - 2.0},
      {"spurt clamped at 1 s", 210, 0.0, 50.0, 0, 99, 99, 2, 0, 0, 1.0},
      {"cold at 700 m: none", 2, 0.0, 5.0, 4, 99, 0, 2, 0, 7.0, 20.0},
      {"cold above 700 m", 2, 0.0, 5.0, 4, 99, 0, 2, 0, 7.01, 20.0 * (1 + 50 * 0.0005)},
      {"no cold in heat", 2, 0.0, 5.0, 3, 99, 0, 2, 0, 8.0, 20.0 * (1 + 50 * 0.0003 + 0.015)},
  };
  // The slope is written into stage 0 at the case's row and reset to 0.0 afterwards, so no case
  // sees the slope of an earlier one. The altitude is passed in directly rather than summed from
  // the elevations.
  for (const rcase& c : cases) {
    SCOPED_TRACE(c.what);
    weather_class = c.weather;
    wind_class = 0;
    course_elevation[0][c.r] = c.slope;
    senshu_univ_rec& s = plain(c.v);
    s.tenacity = c.tenacity;
    s.spurt = c.spurt;
    s.pack_id = c.pack;
    s.fade_debt = c.debt;
    road_race_own_row_time(s, 0, c.r, c.altitude);
    EXPECT_NEAR(s.row_time, c.want, 1e-9);
    // The cold term is recorded under index 1 (grade 2 minus one). It is 0.025 only in weather 4
    // above altitude 7.0. That 0.025 is 50 × 0.0005, the same factor that appears in the "cold
    // above 700 m" expectation; heat (weather 3) records none even at 8.0.
    EXPECT_EQ(s.cold_terms[1][c.r], c.weather == 4 && c.altitude > 7.0 ? 0.025 : 0.0);
    course_elevation[0][c.r] = 0.0;
  }
}

// ---- the rules written out plainly: every runner sorted, every pack number scanned ----

struct snapshot {
  // Per entered runner: one time per row of stage 0, then that runner's race-history total.
  std::vector<double> rows;
  // Each row's state packed as pack number × 4 + breakaway × 2 + dropped. A value of 4 or more
  // therefore means the runner was in a pack.
  std::vector<int32_t> packs;
  std::vector<double> totals;
  // One draw taken after the race. Equal values show that both paths consumed the random sequence
  // identically.
  uint32_t next_draw = 0;
};

// Plain restatement of one row of stage k: own times, ranking, pack forming, leaders, debt,
// breakaways, drops, pack followers, then bookkeeping. The order of these passes fixes the order
// of rand_upto draws, so it must match the fast path draw for draw.
void plain_row(const univ_road_desc& d, int k, int r) {
  const int R = course_rows[k];
  // For 211 rows: H 105, T 140, F 175 (int(1055 / 6.0) truncates 175.83).
  const int H = int(0.5 * R), T = int(2 * R / 3.0), F = int(5 * R / 6.0);
  // Altitude is the sum of the elevations of every row of earlier stages plus the rows of this
  // stage before r.
  double alt = 0.0;
  for (int kk = 0; kk < k; ++kk)
    for (int rr = 0; rr < course_rows[kk]; ++rr) alt += course_elevation[kk][rr];
  for (int rr = 0; rr < r; ++rr) alt += course_elevation[k][rr];
  auto S = [](int id) -> senshu_univ_rec& { return senshu_univ_table[id]; };
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    if (S(i).running == 1)
      road_race_own_row_time(S(i), k, r, alt);
    else
      S(i).row_time = 3600001;
  }
  // Static, so the captureless comparator below can read key.
  static int32_t order[SENSHU_UNIV_COUNT];
  static double key[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    order[i] = i;
    // The key is the time at the end of this row. The 3600001 sentinel ranks non-runners after
    // every runner.
    key[i] = S(i).running == 1 ? S(i).stage_elapsed + S(i).row_time : 3600001;
  }
  // every runner ranked, equal keys in id order
  std::stable_sort(order, order + SENSHU_UNIV_COUNT, [](int32_t a, int32_t b) { return key[a] < key[b]; });
  // Sorting key itself makes key[p] the key of order[p]. From here on key is indexed by place, not
  // by id.
  std::sort(key, key + SENSHU_UNIV_COUNT);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = S(i);
    if (s.running != 1) continue;
    // A breakaway or drop lasts five rows: one set at row 10 clears at row 16.
    if (s.breakaway == 1 && s.breakaway_row + 5 < r) s.breakaway = 0;
    if (s.dropped == 1 && s.dropped_row + 5 < r) s.dropped = 0;
  }
  // Packs are rebuilt from nothing every row. After F they stay empty, so none of the draw loops
  // below can match a member.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) S(i).pack_id = 0;
  if (r <= F) {
    // The gap window tightens through the race: 1.5 s before H, 1.0 s from H to T, 0.5 s after T.
    const double W = r < H ? 1.5 : r > T ? 0.5 : 1.0;
    int head = -1, number = 0;
    double ht = 0;
    // The scan stops at the first non-runner in place order.
    for (int p = 1; p <= SENSHU_UNIV_COUNT && S(order[p - 1]).running == 1; ++p) {
      senshu_univ_rec& s = S(order[p - 1]);
      if (s.breakaway == 1 || s.dropped == 1) continue;
      // The window is measured from the pack's head, not from the runner just before. With the
      // head at 1000.0 and W 1.0, a runner at 1000.9 joins, while one at 1001.0 heads a new group.
      // A pack is numbered by its head's 1-based place, and a head with no follower keeps pack 0.
      if (head < 0 || !(key[p - 1] < ht + W)) {
        head = order[p - 1];
        number = p;
        ht = key[p - 1];
      } else {
        s.pack_id = number;
        S(head).pack_id = number;
      }
    }
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) S(i).pack_leader = 0;
  int running = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) running += S(i).running == 1;
  auto scan = [&](auto fn) {
    for (int p = 0; p < SENSHU_UNIV_COUNT && S(order[p]).running == 1; ++p) fn(S(order[p]), order[p]);
  };
  for (int n = 1; n <= SENSHU_UNIV_COUNT; ++n) pack_leader_ids[n] = -1;
  for (int n = 1; n <= running; ++n) {
    // Starting from 0 with a strict > means ties go to the better-placed member, and a pack whose
    // members all have charisma 0 gets no leader.
    int best = 0;
    scan([&](senshu_univ_rec& s, int id) {
      if (s.pack_id == n && s.charisma > best) {
        best = s.charisma;
        pack_leader_ids[n] = id;
      }
    });
    if (pack_leader_ids[n] >= 0) S(pack_leader_ids[n]).pack_leader = 1;
  }
  for (int n = 1; n <= running; ++n) {
    if (pack_leader_ids[n] < 0) continue;
    const senshu_univ_rec& L = S(pack_leader_ids[n]);
    scan([&](senshu_univ_rec& s, int) {
      if (s.pack_id != n) return;
      // The leader's own dd is 0 and takes the repayment branch, which leaves its debt unchanged.
      const double dd = s.row_time - L.row_time;
      if (dd > 0) {
        s.fade_debt += dd * muri_group_factor;
      } else {
        // A faster member pays back 0.8 of the gap, floored at zero. With debt 0.3 and a gap of
        // −0.5 s, 0.3 − 0.4 gives −0.1, which becomes 0.
        s.fade_debt += dd * 0.8;
        if (s.fade_debt < 0) s.fade_debt = 0;
      }
    });
  }
  // N is the bound passed to rand_upto: 9999 before H, 999 up to T, 199 up to F. The 0 after F is
  // never drawn because no packs exist there.
  const int N = r > F ? 0 : r < H ? 9999 : r > T ? 199 : 999;
  for (int n = 1; n <= running; ++n) {
    if (pack_leader_ids[n] < 0) continue;
    const senshu_univ_rec& L = S(pack_leader_ids[n]);
    scan([&](senshu_univ_rec& s, int) {
      // The && order means a draw is taken only for members faster than their leader. All
      // breakaways are drawn before any drops, and a runner who broke away has pack 0, so it is
      // not drawn again.
      if (s.pack_id == n && s.row_time < L.row_time && rand_upto(N) < s.temper) {
        s.pack_id = 0;
        s.breakaway = 1;
        s.breakaway_row = r;
      }
    });
  }
  for (int n = 1; n <= running; ++n) {
    if (pack_leader_ids[n] < 0) continue;
    const senshu_univ_rec& L = S(pack_leader_ids[n]);
    scan([&](senshu_univ_rec& s, int) {
      if (s.pack_id == n && s.row_time > L.row_time && rand_upto(N) < 100 - s.temper) {
        s.pack_id = 0;
        s.dropped = 1;
        s.dropped_row = r;
      }
    });
  }
  // Members still in a pack are placed just behind their leader's end time E, 0.01 s apart in
  // place order. The first follower ends at E + 0.01, the second at E + 0.02.
  for (int n = 1; n <= running; ++n) {
    if (pack_leader_ids[n] < 0) continue;
    const senshu_univ_rec& L = S(pack_leader_ids[n]);
    const double E = L.row_time + L.stage_elapsed;
    int step = 1;
    scan([&](senshu_univ_rec& s, int) {
      if (s.pack_id != n || s.pack_leader != 0 || s.breakaway != 0 || s.dropped != 0) return;
      s.row_time = E + 0.01 * step - s.stage_elapsed;
      ++step;
    });
  }
  // Non-runners get the sentinel elapsed time. Runners' results are stored under their grade's
  // slot, and the elapsed time grows only after the pack adjustment above.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = S(i);
    if (s.running != 1) {
      s.stage_elapsed = 3600001;
      continue;
    }
    const int y = s.grade - 1;
    s.stage_times[y][r] = s.row_time;
    s.stage_elapsed += s.row_time;
    s.race_history[d.kind].time[y] += s.row_time;
    s.pack_states[y][r] = s.pack_id;
    s.breakaway_states[y][r] = s.breakaway;
    s.dropped_states[y][r] = s.dropped;
  }
  // For each qualifier university, the place order from the ranking step is walked. The row times
  // of its first ten runners are added to race_total, and the ten-runner sum is stored in
  // row_times only once the tenth is reached.
  if (!d.team_scoring) return;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (univ_table[u].in_yosen01 != 1) continue;
    int c = 0;
    double sum = 0;
    for (int p = 0; p < SENSHU_UNIV_COUNT && c < 10; ++p) {
      const senshu_univ_rec& s = S(order[p]);
      if (s.running != 1 || s.univ_id != u) continue;
      univ_table[u].race_total += s.row_time;
      sum += s.row_time;
      if (++c == 10) univ_table[u].row_times[k][r] = sum;
    }
  }
}

// Only runners whose entry for this race is 0 are recorded, in id order. Both paths are therefore
// compared runner by runner.
snapshot take(const univ_road_desc& d) {
  snapshot sn;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& s = senshu_univ_table[i];
    if (relay_entry(s, d.kind) != 0) continue;
    for (int r = 0; r < course_rows[0]; ++r) {
      sn.rows.push_back(s.stage_times[s.grade - 1][r]);
      sn.packs.push_back(s.pack_states[s.grade - 1][r] * 4 + s.breakaway_states[s.grade - 1][r] * 2 +
                         s.dropped_states[s.grade - 1][r]);
    }
    sn.rows.push_back(s.race_history[d.kind].time[s.grade - 1]);
  }
  for (int u = 0; u < UNIV_COUNT; ++u) sn.totals.push_back(univ_table[u].race_total);
  // The bound 1 << 30 only needs to be the same on both sides.
  sn.next_draw = static_cast<uint32_t>(rand_upto(1 << 30));
  return sn;
}

class RoadRace : public ::testing::Test {
 protected:
  void SetUp() override { relay_kit_start(); }
  // world() switches holiday mode on, so it is switched off here for later tests.
  void TearDown() override {
    relay_kit_stop();
    vacation_active = 0;
  }
  // The seeded world with the race's unattended entries.
  void world(const univ_road_desc& d, uint64_t seed, int keep_univs = UNIV_COUNT) {
    // A team race builds with 10 and 15, an individual one with 3 and 5.
    build_meet_world(seed, d.team_scoring ? 10 : 3, d.team_scoring ? 15 : 5);
    // Every university whose id leaves 1 when divided by 4 is seeded for the New-Year relay before
    // entries are made.
    for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].seed_ekiden01 = u % 4 == 1 ? 1 : 0;
    vacation_active = 1;
    entry_screen_open = 0;
    if (d.team_scoring)
      yosen01_entry();
    else
      half03_entry();
    // The entry routine is expected to raise entry_screen_open from the 0 set just above.
    ASSERT_EQ(entry_screen_open, 1);
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
      if (senshu_univ_table[i].univ_id >= keep_univs) relay_set_entry(senshu_univ_table[i], d.kind, NOT_RUN);
    // The generator is seeded after entry, so two calls with one seed race from the same random
    // state.
    rand_seed(static_cast<uint32_t>(seed));
  }
  std::string file(const char* relative) const { return dir.file(relative); }
  relay_game_dir dir;
};

TEST_F(RoadRace, FastRowsGiveTheSameTimesPacksAndDrawsAsThePlainRules) {
  struct rcase {
    const univ_road_desc* d;
    uint64_t seed;
    int univs;
  } cases[] = {{&road_yosen01, 51, UNIV_COUNT}, {&road_yosen01, 52, UNIV_COUNT}, {&road_half03, 53, 10}};
  for (const rcase& c : cases) {
    SCOPED_TRACE(c.d->stem);
    world(*c.d, c.seed, c.univs);
    road_race_compute_all(*c.d);
    const snapshot fast = take(*c.d);
    // The same seed rebuilds the same world and random state for the plain run.
    world(*c.d, c.seed, c.univs);
    road_race_team_setup(*c.d);
    road_race_stage_setup(*c.d, 0);
    // Only stage 0 is replayed, matching take(), which reads course_rows[0] rows.
    for (int r = 0; r < course_rows[0]; ++r) plain_row(*c.d, 0, r);
    road_race_stage_results(*c.d, 0);
    const snapshot slow = take(*c.d);
    ASSERT_EQ(fast.rows.size(), slow.rows.size());
    // More than 20000 values means over a hundred entrants across a course of 200-odd rows.
    EXPECT_GT(fast.rows.size(), 200u * 100u);
    EXPECT_TRUE(fast.rows == slow.rows);
    EXPECT_TRUE(fast.packs == slow.packs);
    EXPECT_TRUE(fast.totals == slow.totals);
    EXPECT_EQ(fast.next_draw, slow.next_draw);
    int packed = 0;
    // At least one packed row is required, so the equality above covers pack forming and not only
    // solo running.
    for (int32_t p : fast.packs) packed += p >= 4;
    EXPECT_GT(packed, 0);
  }
}

TEST_F(RoadRace, QualifierScoresTenPerRowQualifiesTenAndWritesItsFiles) {
  world(road_yosen01, 61);
  player_univ = 3;
  chronology_all_runners = 0;
  yosen01_race();
  ASSERT_EQ(event_computed, 1);
  int qualified = 0, seeds = 0, entrants = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = univ_table[u];
    const race_place_history_entry& h = t.race_place_history[URACE_YOSEN01];
    qualified += t.in_ekiden01;
    seeds += t.seed_ekiden01;
    if (t.seed_ekiden01 == 1) {
      EXPECT_EQ(h.place[0], NOT_RUN);
      EXPECT_EQ(t.in_ekiden01, 1);
      continue;
    }
    int n = 0;
    // Each university owns forty consecutive runner ids, of which twelve must be entered.
    for (int i = u * 40; i < u * 40 + 40; ++i) n += relay_entry(senshu_univ_table[i], URACE_YOSEN01) == 0;
    EXPECT_EQ(n, 12) << u;
    entrants += n;
    double rows = 0;
    for (int r = 0; r < course_rows[0]; ++r) rows += t.row_times[0][r];
    // race_total must equal the sum of the per-row ten-runner sums.
    EXPECT_NEAR(t.race_total, rows, 1e-6) << u;
    EXPECT_EQ(h.total[0], t.race_total);
    // Places are 0-based, so places 0–9 qualify alongside the seeds: 10 + 10 = 20.
    EXPECT_EQ(t.in_ekiden01, h.place[0] < 10 ? 1 : 0) << u;
  }
  EXPECT_EQ(seeds, 10);
  EXPECT_EQ(qualified, 20);
  for (int k = 0; k + 1 < 30; ++k)
    EXPECT_LE(univ_table[univ_finish_order[k]].race_total, univ_table[univ_finish_order[k + 1]].race_total);
  // last.dat: 360 slots, the runners before the fatigue
  const std::vector<char> last = read_file(file("data/kako/yosen01/last.dat"));
  ASSERT_EQ(last.size(), 21707700u);
  int slot = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (relay_entry(r, URACE_YOSEN01) != 0) continue;
    int32_t f;
    // Entered runners' records are read in id order, starting 48096 bytes into the file. The
    // stored fatigue is 25 below the runner's current value.
    std::memcpy(&f, last.data() + 48096 + size_t(slot++) * sizeof(senshu_univ_rec) + offsetof(senshu_univ_rec, fatigue), 4);
    EXPECT_EQ(f, r.fatigue - 25);
  }
  EXPECT_EQ(slot, entrants);
  // a runner log of the player's university: 43 ★, his place, the team's place
  for (int i = 120; i < 160; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (relay_entry(r, URACE_YOSEN01) != 0) continue;
    std::string stars;
    for (int j = 0; j < 43; ++j) stars += "★";
    // Minutes and seconds come from the truncated time: 3725.9 s becomes 3725, printed as 62分05秒.
    const int32_t t = trunc_i32(r.race_history[URACE_YOSEN01].time[r.grade - 1]);
    char line[160];
    std::snprintf(line, sizeof line, "-1|正月駅伝予選 %d位 %3d分%02d秒 (%s %s) チームは%d位\n",
                  r.race_history[URACE_YOSEN01].place[r.grade - 1] + 1, t / 60, t % 60, weather_names[weather_class],
                  wind_names[wind_class], univ_table[3].race_place_history[URACE_YOSEN01].place[0] + 1);
    EXPECT_EQ(chronicle_text(file(("data/tenki/n_s_univ" + std::to_string(i) + ".dat").c_str())),
              "-1|" + stars + "\n" + line + "-1|" + stars + "\n-2|\n");
    break;
  }
  // chronology_all_runners is 0 and university 0 is not the player's, so no log is written for it.
  EXPECT_EQ(qvtest::file_size(file("data/tenki/n_s_univ0.dat")), -1);  // only the player's runners
  // the chronicle lists the 30 universities that ran
  const std::string ek = chronicle_text(file("data/kako/nenpyou_ekiden.dat"));
  EXPECT_EQ(std::count(ek.begin(), ek.end(), '\n'), 32);
  EXPECT_NE(ek.find("総合30位"), std::string::npos);
  // the eleventh's runner log: チームは11位
  const int eleventh = univ_finish_order[10];
  chronology_all_runners = 1;
  const std::string seeded = chronicle_text(file("data/kako/nenpyou_univ1.dat"));
  EXPECT_EQ(seeded, std::to_string(game_year) + "|大学 正月駅伝予選  (" + weather_names[weather_class] + " " +
                        wind_names[wind_class] + ")\n-1|" + univ_table[1].name + "大学はシードなので予選免除\n-2|\n");
  const std::string eleventh_log = chronicle_text(file(("data/kako/nenpyou_univ" + std::to_string(eleventh) + ".dat").c_str()));
  EXPECT_NE(eleventh_log.find("-1|総合11位 "), std::string::npos);
  int lines = 0;
  // Only "-1|" lines after a newline are counted, so the leading year line is excluded.
  for (size_t at = eleventh_log.find("\n-1|"); at != std::string::npos; at = eleventh_log.find("\n-1|", at + 1)) ++lines;
  EXPECT_EQ(lines, 13);  // its place and its twelve runners
}

TEST_F(RoadRace, QualifierWithoutSeedsWritesTheFullForm) {
  world(road_yosen01, 62);
  // Clearing the seeds and entering again puts every university in the race, which writes the
  // larger file.
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].seed_ekiden01 = 0;
  vacation_active = 1;
  entry_screen_open = 0;
  yosen01_entry();
  yosen01_race();
  ASSERT_EQ(event_computed, 1);
  EXPECT_EQ(qvtest::file_size(file("data/kako/yosen01/last.dat")), 88439540);
  int qualified = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) qualified += univ_table[u].in_ekiden01;
  EXPECT_EQ(qualified, 10);
}

TEST_F(RoadRace, StudentHalfGivesFameButNotForFourthYearsAndAlwaysWritesTheFullFile) {
  world(road_half03, 71);
  player_univ = 3;
  chronology_all_runners = 1;
  // The compact flag is set, yet the file checked below still has the full size.
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  // a fourth-year far ahead of everybody, entered by hand
  senshu_univ_rec& star = senshu_univ_table[200];
  star.grade = 4;
  star.curve_b = 0.10;
  star.injured = 0;
  relay_set_entry(star, URACE_HALF03, 0);
  int32_t fame[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) fame[u] = univ_table[u].meisei;
  half03_race();
  ASSERT_EQ(event_computed, 1);
  EXPECT_EQ(qvtest::file_size(file("data/kako/half03/last.dat")), 88439540);
  ASSERT_EQ(univ_sort_ids[0], 200);
  EXPECT_EQ(star.race_history[URACE_HALF03].place[3], 0);
  static const int32_t table[8] = {200, 150, 120, 100, 80, 60, 50, 40};
  int32_t want[UNIV_COUNT];
  std::memcpy(want, fame, sizeof want);
  // Fame for places 2–8 comes from the table by index. Several runners of one university add up,
  // and fourth-years add nothing; place 1 is the star, a fourth-year.
  for (int i = 1; i < 8; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[i]];
    if (r.grade <= 3) want[r.univ_id] += table[i];
  }
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(univ_table[u].meisei, want[u]) << u;
  // the fourth-year's log: 47 *, his place
  {
    const int32_t t = trunc_i32(star.race_history[URACE_HALF03].time[3]);
    char line[160];
    std::snprintf(line, sizeof line, "-1|%s\n-1|学生ハーフ 1位 %3d分%02d秒 (%s %s)\n-1|%s\n-2|\n",
                  std::string(47, '*').c_str(), t / 60, t % 60, weather_names[weather_class], wind_names[wind_class],
                  std::string(47, '*').c_str());
    chronology_all_runners = 1;
    EXPECT_EQ(chronicle_text(file("data/tenki/n_s_univ200.dat")), line);
  }
  // a university without a runner in the first eight
  int none = -1;
  // Finds the lowest university id with no runner among the first eight places.
  for (int u = 0; u < UNIV_COUNT && none < 0; ++u) {
    bool in = false;
    for (int i = 0; i < 8; ++i) in |= senshu_univ_table[univ_sort_ids[i]].univ_id == u;
    if (!in) none = u;
  }
  ASSERT_GE(none, 0);
  const std::string chron = chronicle_text(file(("data/kako/nenpyou_univ" + std::to_string(none) + ".dat").c_str()));
  EXPECT_EQ(chron, std::to_string(game_year) + "|大学 学生ハーフ  (" + weather_names[weather_class] + " " +
                       wind_names[wind_class] + ")\n-1|" + univ_table[none].name + "大学は8位以内なし\n-2|\n");
  // the page: no fame line for the fourth-year
  game_flags[GF_RESULT_PAGE2] = 0;
  half03_result_draw();
  const kit_headless::Frame& page = kit_headless::frames().back();
  char line[80];
  std::snprintf(line, sizeof line, "%sに+%d名声", univ_table[star.univ_id].name, 200);
  EXPECT_FALSE(page.has(line));
  EXPECT_TRUE(page.has(" 1位"));
  // The player's page keeps the race's order after another page refilled the
  // sort scratch.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)  // the winner's university is the player's
    if (relay_entry(senshu_univ_table[i], URACE_HALF03) == 0 && *relay_place_slot(senshu_univ_table[i], URACE_HALF03) == 0)
      player_univ = senshu_univ_table[i].univ_id;
  // Draws the player's own result page and returns its dump for comparison.
  auto own_page = [] {
    game_flags[GF_RESULT_PAGE2] = 1;
    half03_result_draw();
    return kit_headless::frames().back().dump();
  };
  const std::string own = own_page();
  EXPECT_TRUE(kit_headless::frames().back().has("   1位")) << own;
  // Reversing the shared sort scratch must leave the player's page unchanged.
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) univ_sort_ids[k] = SENSHU_UNIV_COUNT - 1 - k;
  EXPECT_EQ(own_page(), own);
}

// A missing fame table skips the race: the message, nothing written, and the
// program goes on; it ends only when the window closes on the message.
TEST_F(RoadRace, AMissingFameTableSkipsTheRaceBeforeAnythingIsWritten) {
  for (const bool window_closes : {false, true}) {
    SCOPED_TRACE(window_closes ? "window closes on the message" : "a key on the message");
    ++turn_serial;  // each on a turn of its own: a failure is told once a turn
    world(road_half03, 72);
    // Removing the fame table makes half03_race fail before it changes anything.
    std::remove(file("data/meisei/half03.txt").c_str());
    const int32_t fatigue = senshu_univ_table[0].fatigue;
    // The window-close branch must end the program; the key branch must let it go on.
    if (window_closes) {
      kit_headless::reset();
      kit_headless::wait_text("data/meisei/half03.txtの読み込みに失敗");
      kit_headless::close_window();
    } else {
      qvtest::answer_with_a_key("data/meisei/half03.txtの読み込みに失敗");
    }
    game_mode = MODE_RUNNING;
    event_computed = 0;
    half03_race();
    EXPECT_EQ(game_mode, window_closes ? MODE_QUIT : MODE_RUNNING);
    EXPECT_EQ(event_computed, 0);
    EXPECT_EQ(qvtest::file_size(file("data/kako/half03/last.dat")), -1);
    EXPECT_EQ(qvtest::file_size(file("data/kantokukeireki.dat")), -1);
    // Fatigue is unchanged, so no runner was touched.
    EXPECT_EQ(senshu_univ_table[0].fatigue, fatigue);
    EXPECT_TRUE(kit_headless::saw_text("data/meisei/half03.txtの読み込みに失敗"));
  }
  // Restores the mode the window-close pass turned into MODE_QUIT.
  game_mode = MODE_RUNNING;
}

// ---- golden ------------------------------------------------------------------------------------

TEST_F(RoadRace, GoldenResultsOfBothRaces) {
  std::ostringstream o;
  char buf[200];
  world(road_yosen01, 81);
  yosen01_race();
  for (int k = 0; k < UNIV_COUNT; ++k) {
    const univ_rec& t = univ_table[univ_finish_order[k]];
    // %.17g prints enough digits for the double to read back exactly, so any change in a total
    // shows up.
    std::snprintf(buf, sizeof buf, "yosen01 %d univ %d total %.17g in_ekiden01 %d\n", k + 1, univ_finish_order[k],
                  t.race_total, t.in_ekiden01);
    o << buf;
  }
  world(road_half03, 82);
  // Fame before the race, taken after world() so that only the race's gains are printed.
  const std::vector<int32_t> before = [] {
    std::vector<int32_t> v;
    for (int u = 0; u < UNIV_COUNT; ++u) v.push_back(univ_table[u].meisei);
    return v;
  }();
  half03_race();
  for (int k = 0; k < 8; ++k) {
    const int id = univ_sort_ids[k];
    const senshu_univ_rec& r = senshu_univ_table[id];
    std::snprintf(buf, sizeof buf, "half03 %d runner %d univ %d time %.17g fame %d\n", k + 1, id, r.univ_id,
                  r.race_history[URACE_HALF03].time[r.grade - 1], univ_table[r.univ_id].meisei - before[r.univ_id]);
    o << buf;
  }
  // The text is compared against the stored fixture file.
  qvtest::expect_golden(std::string(QV_FIXTURES) + "/univ_meets/golden_road.txt", o.str());
}

}  // namespace
