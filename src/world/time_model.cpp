// The runner time model and the grading ladders.
#include "world/time_model.h"

#include <cmath>

#include "world/game_state.h"
#include "world/world_tables.h"

// NaN is tested first because it fails both range tests; the saturation tests come before the cast
// because converting an out-of-range double to int32 is undefined. For example, 3e9 gives
// INT32_MAX and -2.7 gives -2.
int32_t trunc_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// ---- correction terms -------------------------------------------------------

double distance_base_time(double d) {
  // Below 10 km a linear term is added on top of the power term: d = 5000 adds 5000 x 0.005 = 25.
  // From 10 km on it is zero.
  double linear = d < 10000.0 ? (10000.0 - d) * 0.005 : 0.0;
  return 0.0008155 * std::pow(d, 1.141421356) + linear;
}

double tenacity_penalty_for(double d, int32_t tenacity) {
  // k counts the 100 m steps past 14999.999 m, so nothing is charged up to 15 km; the negated test
  // also returns 0 for a NaN distance. At d = 20000 k is about 50, so tenacity 50 costs 49 x 50 x
  // 0.0306... = about 75 and tenacity 99 costs nothing.
  double k = (d - 14999.999) / 100.0;
  if (!(k > 0.0)) return 0.0;
  return static_cast<double>(99 - tenacity) * (k * 0.030612244897959183);
}

// Negative for a positive spurt: spurt 49 gives -16.0.
double spurt_bonus_for(int32_t spurt) { return spurt * -0.32653061224489793; }

double tenacity_penalty(double d, int univ_runner) {
  return tenacity_penalty_for(d, senshu_univ_table[univ_runner].tenacity);
}

double spurt_bonus(double, int univ_runner) { return spurt_bonus_for(senshu_univ_table[univ_runner].spurt); }

double spurt_step_factor() { return -4.0; }

// When the base c derived from the distance b is above the raw time a, a is returned unchanged.
// Otherwise only the excess x over c is reshaped by distance-dependent quadratic and linear terms,
// and c is added back.
double koukou_time_correct(double a, double b) {
  double c = std::pow(b, 1.0837) * 0.0812;
  if (c > a) return a;
  double x = a - c;
  double quadratic = (0.21 - b * 0.00002) * x * x;
  double linear = (b * 0.0004 - 0.5913) * x;
  return quadratic + linear + c;
}

// ---- combinations -------------------------------------------------------------

double raw_curve_time(const senshu_univ_rec& r, double d) { return r.curve_a * d * d + r.curve_b * d; }
double raw_curve_time(const senshu_koukou_rec& r, double d) { return r.curve_a * d * d + r.curve_b * d; }

double univ_theory_time(int id, double d) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  double t = raw_curve_time(r, d);
  t += tenacity_penalty_for(d, r.tenacity);
  t += spurt_bonus_for(r.spurt);
  t += distance_base_time(d);
  return t;
}

double koukou_model_time(int id, double d) {
  return koukou_time_correct(raw_curve_time(senshu_koukou_table[id], d), d);
}

// The value is truncated to int32 first and then widened, so subtracting 1450 cannot overflow even
// when the value saturates. A product of 1600.x gives index 150.
int32_t distance_aptitude_index(double curve_b) {
  int64_t b = trunc_i32(curve_b * 10000.0);
  return static_cast<int32_t>(b - 1450);
}

// Computed in 64 bits and then clamped, because each of the two truncated terms can lie near the
// int32 limits.
int32_t base_power_value(const senshu_univ_rec& r) {
  int64_t b = trunc_i32(r.curve_b * 10000.0);
  double q = static_cast<double>(b * b) * 0.0333 - static_cast<double>(b) * 114.25 + 98470.0;
  int64_t d = static_cast<int64_t>(trunc_i32(r.curve_a * 1e9)) - trunc_i32(q);
  if (d > INT32_MAX) return INT32_MAX;
  if (d < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(d);
}
int32_t base_power_value(int id) { return base_power_value(senshu_univ_table[id]); }

// Indexes outside 0..250 return -1, which keeps the read within the 251 entries of
// suited_distance_km.
int32_t suited_distance(const senshu_univ_rec& r) {
  int64_t b = trunc_i32(r.curve_b * 10000.0);
  int64_t i = b - 1450;
  if (i < 0 || i > 250) return -1;
  return suited_distance_km[i];
}
int32_t suited_distance(int id) { return suited_distance(senshu_univ_table[id]); }

// ---- grading ------------------------------------------------------------------

namespace {
// Returns the index of the first cut-off the value is strictly below, or 5 when it is at or above
// the last one. For example, univ_speed_class(240) stops at 245 and gives 2.
int ladder(int64_t v, const int32_t (&cut)[5]) {
  for (int k = 0; k < 5; ++k)
    if (v < cut[k]) return k;
  return 5;
}
constexpr int32_t kUnivSpeed[5] = {227, 237, 245, 250, 253};
constexpr int32_t kUnivStamina[5] = {7764, 8654, 9854, 10675, 10885};
constexpr int32_t kKoukou1500[5] = {263, 292, 305, 334, 363};
constexpr int32_t kKoukou10000[5] = {2030, 2226, 2311, 2505, 2689};
constexpr int32_t kBasePower[5] = {-246, -130, 0, 191, 699};
}  // namespace

int univ_speed_class(int32_t t) { return ladder(t, kUnivSpeed); }
int univ_stamina_class(int32_t t) { return ladder(t, kUnivStamina); }
int koukou_1500_class(int32_t t) { return ladder(t, kKoukou1500); }
int koukou_10000_class(int32_t t) { return ladder(t, kKoukou10000); }
int base_power_class(int32_t d) { return ladder(d, kBasePower); }

// Runs the other way from the ladders: a higher trait gives a lower class, and 97..99 gives 0.
int ability_rank(int32_t v) {
  if (v >= 97) return 0;
  if (v >= 80) return 1;
  if (v >= 60) return 2;
  if (v >= 40) return 3;
  if (v >= 20) return 4;
  return 5;
}

int senshu_univ_speed_rank(int id) { return univ_speed_class(senshu_univ_table[id].theory_times[3]); }
int senshu_univ_stamina_rank(int id) { return univ_stamina_class(senshu_univ_table[id].theory_times[4]); }

int senshu_koukou_1500_rank(int id) { return koukou_1500_class(trunc_i32(koukou_model_time(id, 1500.0))); }
int senshu_koukou_10000_rank(int id) {
  return koukou_10000_class(trunc_i32(koukou_model_time(id, 10000.0)));
}
int senshu_koukou_speed_rank_univ(int id) {
  return univ_speed_class(trunc_i32(raw_curve_time(senshu_koukou_table[id], 1500.0)));
}
int senshu_koukou_stamina_rank_univ(int id) {
  return univ_stamina_class(trunc_i32(raw_curve_time(senshu_koukou_table[id], 42195.0)));
}

int base_power_rank(int id) { return base_power_class(base_power_value(senshu_univ_table[id])); }
int base_power_rank_last_race(int id) { return base_power_class(base_power_value(last_senshu_univ_table[id])); }

// Any class outside 0..5 falls back to row 5, so the index stays within the six rows.
const char* rank_letter(int c) { return ability_letters[(c >= 0 && c <= 5) ? c : 5]; }

// ---- recomputation passes -------------------------------------------------------

namespace {
// Index k of theory_times holds the time for this distance; the rank functions read index 3 (1500
// m) and index 4 (42195 m).
constexpr double kTheoryDistances[5] = {5000.0, 10000.0, 21097.5, 1500.0, 42195.0};
}

// theory_times must be written first, because the speed and stamina ranks are read from the times
// just stored.
void senshu_univ_theory_update(int id) {
  senshu_univ_rec& r = senshu_univ_table[id];
  for (int k = 0; k < 5; ++k) r.theory_times[k] = trunc_i32(univ_theory_time(id, kTheoryDistances[k]));
  r.speed_rank = senshu_univ_speed_rank(id);
  r.stamina_rank = senshu_univ_stamina_rank(id);
}

void senshu_univ_theory_update_all() {
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) senshu_univ_theory_update(id);
}

void senshu_koukou_rank_update_all() {
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    senshu_koukou_table[id].speed_rank = senshu_koukou_1500_rank(id);
    senshu_koukou_table[id].stamina_rank = senshu_koukou_10000_rank(id);
  }
}

void senshu_koukou_rank_update_univ_scale(int id) {
  senshu_koukou_table[id].speed_rank = senshu_koukou_speed_rank_univ(id);
  senshu_koukou_table[id].stamina_rank = senshu_koukou_stamina_rank_univ(id);
}
