/*
 * Creates and fills runner records: new university and high-school runners with drawn time curves,
 * form, traits and cleared histories, and a university runner taken over from a high-school one.
 * limit_curve gives the floor of curve_a in 1e-9 units for an aptitude and offset, and the growth
 * routines rely on the same function. The file also joins name parts, holds per-school allotment
 * arrays, provides the weighted draw that allots entrants, and checks that first-years came out 10
 * per university and 5 per high school.
 */
#include "season/runner_creation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/name_lists.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "season/season_settings.h"
#include "world/time_model.h"
#include "world/world_tables.h"

// E.g. b 1600 gives 85248 − 182800 + offset, which is 918 with offset 98470; the cast truncates
// toward zero.
int64_t limit_curve(int64_t b, double offset) {
  double v = static_cast<double>(b * b) * 0.0333 - static_cast<double>(b) * 114.25 + offset;
  return static_cast<int64_t>(v);
}

namespace {

bool univ_id_ok(int id) { return id >= 0 && id < SENSHU_UNIV_COUNT; }
bool koukou_id_ok(int id) { return id >= 0 && id < SENSHU_KOUKOU_COUNT; }

// Walks the running sum of seichou_rate until it passes a draw in 0..99; pattern 0 when the sum
// never passes it.
int draw_growth_pattern() {
  int r = rand_upto(99);
  int sum = 0;
  for (int k = 0; k < 20; ++k) {
    sum += seichou_rate[k];
    if (r < sum) return k;
  }
  return 0;
}

// The newer curve draw shared by both runner kinds: aptitude d, then the
// excess e above the limit curve; curve_a, curve_b and growth_base.
template <class Rec>
void newer_curve_draw(Rec& r) {
  int d, e;
  // 99 runners in 100 get aptitude 1601..1680 and excess 800..1800; the rest get 1550..1600 and
  // 100..800.
  if (rand_upto(99) >= 1) {
    d = 1601 + rand_upto(79);
    e = 800 + rand_upto(1000);
  } else {
    d = 1550 + rand_upto(50);
    e = 100 + rand_upto(700);
  }
  r.curve_a = static_cast<double>(limit_curve(d, r.limit_offset) + e) * 1e-9;
  r.growth_base = d;
  // Above 1600, with chance genkai_chokumen_sisuu in 100, growth_base drops to (8145 − e)/4.5 when
  // that is smaller, e.g. e 1000 gives 1587.
  if (d > 1600 && rand_upto(99) < genkai_chokumen_sisuu)
    r.growth_base = std::min<int32_t>(d, static_cast<int32_t>((8145 - e) / 4.5));
  r.curve_b = d * 1e-4;
}

// Condition, stability, recovery and the eight traits, in draw order.
template <class Rec>
void draw_form_and_traits(Rec& r) {
  r.recovery = 1 + rand_upto(98);
  r.stability = 1 + rand_upto(98);
  // Condition lands in stability..100, the range condition_walk keeps.
  r.condition = r.stability + rand_upto(100 - r.stability);
  r.condition_dir = rand_upto(1);
  int32_t* traits[8] = {&r.temper, &r.charisma, &r.wind_res, &r.heat_res,
                        &r.cold_res, &r.uphill, &r.downhill, &r.solo};
  for (int32_t* t : traits) *t = 1 + rand_upto(98);
}

}  // namespace

void senshu_univ_init(int id) {
  if (!univ_id_ok(id)) return;
  senshu_univ_rec& r = senshu_univ_table[id];
  std::memset(r.memo, 0, sizeof r.memo);
  r.grad_year = 0;
  // The shared last_limit_offset is left at this start offset; high-school runners start 1000
  // above it.
  last_limit_offset = 98470.0 - kari_jougen;
  r.limit_offset = last_limit_offset;
  senshu_univ_koukou_era_table[id].koukou_id = -1;
  seichou_pattern[id] = draw_growth_pattern();

  if (game_flags[GF_NEW_FORMULA_FLAG] == 1) {
    newer_curve_draw(r);
  } else {
    int d, base;
    // 98 runners in 100 get aptitude 1600..1679 and curve_a 2000..2500 (e-9); the rest get
    // 1550..1600 on a base of 1500 or 2000 at even odds.
    if (rand_upto(99) >= 2) {
      d = 1600 + rand_upto(80);
      base = 2000;
    } else {
      d = 1550 + rand_upto(50);
      base = rand_upto(99) < 50 ? 1500 : 2000;
    }
    r.curve_a = (base + rand_upto(500)) * 1e-9;
    r.growth_base = d;
    // A capped growth_base lies in 1580..1619.
    if (d > 1620 && rand_upto(99) < genkai_chokumen_sisuu) r.growth_base = 1580 + rand_upto(40);
    r.curve_b = d * 1e-4;
  }
  r.limit_breaks = 0;
  r.limit_hits = 0;
  r.growth_steps = 0;
  tokkun_type[id] = 0;

  if (game_flags[GF_NEW_FORMULA_FLAG] == 1) {
    // The target depends on the name's first byte read as a signed char; only a negative byte can
    // leave the remainder −2 that gives 1500.
    int lead = static_cast<signed char>(r.name[0]);
    r.training_target = (lead % 3 == -2) ? 1500 : 1565;
  } else {
    r.training_target = rand_upto(99) < 20 ? 1500 : 1650;
  }

  // The 5000 m time comes from the curve a·d² + b·d at d 5000: curve_a 2.3e-6 and curve_b 0.16
  // give 57.5 + 800, truncated to 857.
  int32_t t5 = trunc_i32(r.curve_a * 5000.0 * 5000.0 + r.curve_b * 5000.0);
  r.entrance_5000 = r.best_5000 = r.latest_5000 = t5;
  r.best_10000 = r.best_half = r.latest_10000 = r.latest_half = NO_BEST_TIME;
  r.tenacity = 1 + rand_upto(98);
  r.spurt = 1 + rand_upto(98);
  std::memset(r.record_dates, 0, sizeof r.record_dates);
  std::memset(r.spare_f64, 0, sizeof r.spare_f64);
  r.injured = 0;
  r.fatigue = 0;
  draw_form_and_traits(r);

  for (univ_race_history_entry& h : r.race_history)
    for (int g = 0; g < 4; ++g) {
      h.place[g] = NOT_RUN;
      h.time[g] = NO_RACE_TIME_F;
      h.stage_or_entry[g] = NOT_RUN;
    }
  for (taikousen_entry& t : r.taikousen)
    for (int g = 0; g < 4; ++g) {
      t.taikousen_result[g] = NOT_RUN;
      t.taikousen_time[g] = NO_RACE_TIME_F;
    }
  for (auto& year : r.stage_times)
    for (double& t : year) t = NO_RACE_TIME_F;
}

void senshu_koukou_init(int id) {
  if (!koukou_id_ok(id)) return;
  senshu_koukou_rec& r = senshu_koukou_table[id];
  r.self_id = id;
  std::memset(r.memo, 0, sizeof r.memo);
  r.grad_year = 0;
  r.train_together_count = 0;
  r.train_together_growth = 0;
  r.friendship = 0;
  last_limit_offset = 98470.0 - kari_jougen;
  r.limit_offset = last_limit_offset + 1000.0;
  newer_curve_draw(r);
  r.limit_breaks = 0;
  r.limit_hits = 0;
  r.growth_steps = 0;
  r.aptitude_target = 1460 + rand_upto(80);
  // The 1500 m curve time is passed through koukou_time_correct before it becomes the entrance and
  // best time.
  double t15 = koukou_time_correct(r.curve_a * 1500.0 * 1500.0 + r.curve_b * 1500.0, 1500.0);
  r.entrance_1500 = t15;
  r.best_1500 = t15;
  r.best_5000 = NO_BEST_TIME_F;
  r.best_10000 = NO_BEST_TIME_F;
  std::memset(r.record_dates, 0, sizeof r.record_dates);
  r.injured = 0;
  r.fatigue = 0;
  draw_form_and_traits(r);
  for (int relay = 0; relay < KRELAY_KINDS; ++relay) {
    koukou_relay_history h = koukou_history(r, relay);
    for (int g = 0; g < 3; ++g) {
      h.place[g] = NOT_RUN;
      h.time[g] = NO_RACE_TIME_F;
      h.stage[g] = NOT_RUN;
    }
  }
  for (int g = 0; g < 3; ++g) {
    r.zentai_5000_place[g] = NOT_RUN;
    r.zentai_5000_time[g] = NO_RACE_TIME_F;
    r.zentai_1500_place[g] = NOT_RUN;
    r.zentai_1500_time[g] = NO_RACE_TIME_F;
  }
  for (auto& year : r.stage_times)
    for (double& t : year) t = NO_RACE_TIME_F;
}

void senshu_univ_from_koukou(int p, int h) {
  if (!univ_id_ok(p) || !koukou_id_ok(h)) return;
  senshu_univ_rec& u = senshu_univ_table[p];
  const senshu_koukou_rec& k = senshu_koukou_table[h];
  // The whole high-school record is kept in the high-school-era slot before the fields are carried
  // over.
  std::memcpy(&senshu_univ_koukou_era_table[p], &k, sizeof k);
  char name[NAME_LEN];
  std::memcpy(name, k.name, NAME_LEN);
  name[NAME_LEN - 1] = '\0';
  cp932_copy(u.name, NAME_LEN, name);
  char memo[MEMO_LEN];
  std::memcpy(memo, k.memo, MEMO_LEN);
  memo[MEMO_LEN - 1] = '\0';
  cp932_copy(u.memo, MEMO_LEN, memo);
  u.growth_base = k.growth_base;
  int32_t t5 = trunc_i32(k.best_5000);
  u.best_5000 = u.latest_5000 = u.entrance_5000 = t5;
  int32_t t10 = trunc_i32(k.best_10000);
  u.best_10000 = u.latest_10000 = t10;
  u.curve_a = k.curve_a;
  u.curve_b = k.curve_b;
  // The lower of the two offsets, and so the lower floor, is kept.
  u.limit_offset = std::min(u.limit_offset, k.limit_offset);
  // Called after the curve and offset are in place and before the form and traits are copied.
  senshu_univ_theory_update(p);
  u.recovery = k.recovery;
  u.stability = k.stability;
  u.condition = k.condition;
  u.condition_dir = k.condition_dir;
  u.temper = k.temper;
  u.charisma = k.charisma;
  u.wind_res = k.wind_res;
  u.heat_res = k.heat_res;
  u.cold_res = k.cold_res;
  u.uphill = k.uphill;
  u.downhill = k.downhill;
  u.solo = k.solo;
}

// ---- names and the entrant allotment ------------------------------------------------

void join_runner_name(char (&name)[NAME_LEN], const char* family, const char* given) {
  // Each part is cut at NAME_PART_BYTES − 1 bytes and the two are joined by one space; the buffer
  // holds the longest result and its NUL.
  char joined[2 * NAME_PART_BYTES + 2];
  size_t f = strnlen(family, NAME_PART_BYTES - 1);
  size_t g = strnlen(given, NAME_PART_BYTES - 1);
  std::memcpy(joined, family, f);
  joined[f] = ' ';
  std::memcpy(joined + f + 1, given, g);
  joined[f + 1 + g] = '\0';
  cp932_copy(name, NAME_LEN, joined);
}

int32_t recruit_koukou_meisei[KOUKOU_COUNT];
int32_t koukou_allot_count[KOUKOU_COUNT];
int32_t koukou_allot_weight[KOUKOU_COUNT];
// koukou_allot_check leaves each school's first-year count here.
int32_t koukou_entrant_count[KOUKOU_COUNT];

namespace {

// Uniform 0..max for a max that may pass the int range. Like rand_upto, a
// max of 0 (or below) still takes one output of the generator, so a lottery
// draw costs the same whatever its total.
int64_t draw_upto(int64_t max) {
  if (max <= 0) return rand_upto(0);
  if (max <= 0x7fffffff) return rand_upto(static_cast<int>(max));
  // Above the int range, two 31-bit draws form a 62-bit value that is reduced modulo max + 1.
  uint64_t hi = static_cast<uint64_t>(rand_upto(0x7fffffff));
  uint64_t lo = static_cast<uint64_t>(rand_upto(0x7fffffff));
  return static_cast<int64_t>(((hi << 31) | lo) % static_cast<uint64_t>(max + 1));
}

}  // namespace

int64_t lottery_draw_upto(int64_t max) { return draw_upto(max); }

// With a positive total, r falls in 0..total−1 and the first open slot whose running weight passes
// r wins, e.g. weights 3 and 1 with r 3 pick slot 1. Otherwise each open slot has an equal chance.
// The result is −1 when no open slot is chosen.
int entrant_allot_draw(const int64_t* weight, const unsigned char* open, int n, int64_t total) {
  if (total > 0) {
    int64_t r = draw_upto(total - 1);
    int64_t sum = 0;
    for (int t = 0; t < n; ++t) {
      if (!open[t]) continue;
      sum += weight[t];
      if (sum > r) return t;
    }
    return -1;
  }
  int count = 0;
  for (int t = 0; t < n; ++t) count += open[t] ? 1 : 0;
  if (count == 0) return -1;
  int k = rand_upto(count - 1);
  for (int t = 0; t < n; ++t)
    if (open[t] && k-- == 0) return t;
  return -1;
}

// Grade-1 runners without a university still count toward the total. The check fails with a
// message unless there are 400 in all and exactly 10 at each university.
bool univ_entrant_allot_check(char* message, size_t message_size) {
  int count[UNIV_COUNT] = {};
  int total = 0;
  for (const senshu_univ_rec& r : senshu_univ_table) {
    if (r.grade != 1) continue;
    if (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) ++count[r.univ_id];
    ++total;
  }
  if (total != 400) {
    std::snprintf(message, message_size, "新入生の割振りに失敗、合計人数%d Hit Any Key", total);
    return false;
  }
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (count[u] != 10) {
      std::snprintf(message, message_size, "新入生の割振りに失敗、%.12s大学割振り人数%d Hit Any Key",
                    univ_table[u].name, count[u]);
      return false;
    }
  return true;
}

// Needs 8705 grade-1 runners in all and exactly 5 per school; the per-school counts stay in
// koukou_entrant_count.
bool koukou_entrant_allot_check(char* message, size_t message_size) {
  std::fill(koukou_entrant_count, koukou_entrant_count + KOUKOU_COUNT, 0);
  int total = 0;
  for (const senshu_koukou_rec& r : senshu_koukou_table) {
    if (r.grade != 1) continue;
    if (r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT) ++koukou_entrant_count[r.koukou_id];
    ++total;
  }
  if (total != 8705) {
    std::snprintf(message, message_size, "高校新入生の割振りに失敗、合計人数%d Hit Any Key", total);
    return false;
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    if (koukou_entrant_count[s] != 5) {
      std::snprintf(message, message_size, "高校新入生の割振りに失敗、%.12s高校割振り人数%d Hit Any Key",
                    koukou_table[s].name, koukou_entrant_count[s]);
      return false;
    }
  return true;
}
