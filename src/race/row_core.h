// The 100 m row of every relay, university and high school: each runner's own
// time over the row, the order, the packs, the draws and the commit. Generic
// over the runner and team records (a Side type gives access to them and the
// terms only one kind of relay has); the numbers in which the relays differ
// are a rules struct.
//
// Only the runners of the stage are ordered and walked; a pack's members all
// come before the next pack's members in the order, so every "for each pack,
// walk the order" pass is one walk of the order. Results and draws are the
// same as walking every runner of the field for every pack number.
//
// A Side provides:
//   using runner                      the runner record
//   runner& rec(int id)               the record of a runner id
//   double& total(const runner&)      his team's race_total
//   double& team_row(const runner&, k, r)  his team's row time of the row
//   int32_t target(const runner&)     his team's target place (0-based)
//   const int32_t* entries(runner&, kind)  his stage entries by grade - 1
//   double* stage_time(runner&, kind)      his stage times by grade - 1
//   int32_t* order_ids(), double* order_keys()  the row order and its keys
//   void order_tail(P)                the order past the P runners of the stage
//   int leader_slots(P)               pack numbers cleared in pack_leader_ids
//   void rest_row(runner&)            a runner of another stage at its first row
//   double order_effects(id, k, r, t) terms right after the slope (t unchanged if none)
//   void log_weather(runner&, y, r, wind, heat, cold)
//   double late_terms(runner&, id, eikyou_rec&, k, r, R, t)  terms after the repayment
//   void stage_first_row(k), start_pack(k, r), bool order_fired(id, k)
#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/settings.h"
#include "kit/kit.h"
#include "race/race.h"
#include "world/world.h"

struct relay_row_rules {
  int kind;                   // history kind: experience and stage time
  double first_stage_window;  // joining window in stage 1 before half the stage
  int pack_rows_over;         // packs form only on stages of more rows than this
  int repay_from_row;         // first row at which strain may be repaid
  int repay_tail;             // repaid while r < R - tail, at most debt / (R - r - tail) a row
};

struct relay_row_keyed {
  double key;
  int32_t id;
};

// The runners of the stage being run and the altitude walk.
struct relay_row_state {
  int32_t* run_ids;
  int run_count;
  int32_t* rest_ids;
  int rest_count;
  relay_row_keyed* keyed;
  double alt_sum;
  int alt_k, alt_r;
};

inline void relay_row_state_reset(relay_row_state& st) {
  st.alt_sum = 0.0;
  st.alt_k = 0;
  st.alt_r = 0;
}

// Stage set-up of stage k of a university race of history `kind`: the work
// fields and base speeds of all 1600 runners, his time 0 for each runner of the
// stage, and the runners of the stage and the others listed in st.
inline void univ_stage_setup(int kind, int k, relay_row_state& st) {
  const double dist = course_rows[k] * 100.0;
  const double base = distance_base_time(dist);
  st.run_count = 0;
  st.rest_count = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    s.stage_elapsed = 0.0;
    s.pack_id = 0;
    s.breakaway = 0;
    s.dropped = 0;
    s.fade_debt = 0.0;
    s.base_speed = dist / (s.curve_a * dist * dist + s.curve_b * dist + base);
    s.running = relay_entry(s, kind) == k ? 1 : 0;
    if (s.running == 1) {
      *relay_time_slot(s, kind) = 0.0;
      st.run_ids[st.run_count++] = i;
    } else {
      st.rest_ids[st.rest_count++] = i;
    }
  }
}

namespace relay_row_detail {

inline double altitude_sum_before(relay_row_state& st, int k, int r) {
  if (st.alt_k != k || st.alt_r != r) {
    double s = 0.0;
    for (int kk = 0; kk < k; ++kk)
      for (int rr = 0; rr < course_rows[kk]; ++rr) s += course_elevation[kk][rr];
    for (int rr = 0; rr < r; ++rr) s += course_elevation[k][rr];
    st.alt_sum = s;
  }
  return st.alt_sum;
}

inline void altitude_advance(relay_row_state& st, int k, int r) {
  st.alt_sum += course_elevation[k][r];
  st.alt_k = k;
  st.alt_r = r + 1;
  if (st.alt_r >= course_rows[k]) {
    // the next row is the first of a later stage: let the next call recompute if needed
    int nk = k + 1;
    while (nk < race_stage_count && course_rows[nk] == 0) ++nk;
    st.alt_k = nk;
    st.alt_r = 0;
  }
}

inline double wind_coefficient(int cls, int32_t res) {
  double w = 100 - res;
  switch (cls) {
    case 1: return w * 0.00005;
    case 2: return w * 0.00015 + 0.005;
    case 3: return w * 0.0003 + 0.015;
    case 4: return w * 0.0005 + 0.03;
    default: return 0.0;
  }
}

inline double heat_coefficient(int cls, int32_t res) {
  double h = 100 - res;
  switch (cls) {
    case 1: return h * 0.00005;
    case 2: return h * 0.00015 + 0.005;
    case 3: return h * 0.0003 + 0.015;
    default: return 0.0;
  }
}

inline int32_t factor_divisor(int32_t b) { return b >= 1 ? b : 1; }

// The runner's own time over row r of stage k (every term in its fixed order).
template <class Side>
void runner_row_time(const relay_row_rules& rules, int id, int k, int r, int n, double altitude) {
  typename Side::runner& s = Side::rec(id);
  eikyou_rec& e = eikyou_table[id];
  const int y = s.grade - 1;
  const double v = s.base_speed;
  const double slope = course_elevation[k][r];
  double t;
  if (slope > 0.0000001) {
    t = 100.0 / ((1.0 - (0.044 - s.uphill * 0.00017 * 0.65) * (slope / 0.01)) * v);
    e.uphill += t - 100.0 / v;
  } else if (slope < -0.0000001) {
    t = 100.0 / ((1.0 + (s.downhill * 0.00018 * 0.58 + 0.00965) * (-slope / 0.01)) * v);
    e.downhill += t - 100.0 / v;
  } else {
    t = 100.0 / v;
  }
  t = Side::order_effects(id, k, r, t);
  const double T = t;
  const double injury = s.injured == 1 ? 0.2 : 0.0;
  const double fatigue = s.fatigue * 0.0003 * bl_settei[BL_FATIGUE_A] / factor_divisor(bl_settei[BL_FATIGUE_B]);
  const double condition =
      (100 - s.condition) * 0.0003 * bl_settei[BL_CONDITION_A] / factor_divisor(bl_settei[BL_CONDITION_B]);
  const double wind = wind_coefficient(wind_class, s.wind_res);
  const double heat = heat_coefficient(weather_class, s.heat_res);
  double cold = 0.0;
  if (weather_class == 4 && 100.0 * altitude > 700.0) cold = (100 - s.cold_res) * 0.0005;
  double experience = 0.0;
  const int32_t* entries = Side::entries(s, rules.kind);
  for (int yy = y - 1; yy >= 0; --yy) {
    if (entries[yy] >= 0) {
      experience += -0.001;
      if (entries[yy] == k) experience += -0.002;
    }
  }
  Side::log_weather(s, y, r, wind, heat, cold);
  e.injury += injury * T;
  e.fatigue += fatigue * T;
  e.condition += condition * T;
  e.wind += wind * T;
  e.heat += heat * T;
  e.cold += cold * T;
  e.experience += experience * T;
  const double S = injury + fatigue + condition + wind + heat + cold;
  t = T + T * (experience + S);

  if (r >= 2 && s.pack_id == 0) {
    double x = (100 - s.solo) * 0.0003 * t;
    t = t + x;
    e.solo += x;
  }
  if (r >= rules.repay_from_row && static_cast<int>(2 * n / 3.0) < r && r < n - rules.repay_tail &&
      s.pack_id == 0 && s.fade_debt > 0.999) {
    double p = std::min(5.0, s.fade_debt / (n - r - rules.repay_tail));
    t = t + p;
    s.fade_debt = s.fade_debt - p;
    if (e.fade_pack_left + e.fade_push_left > 0.01) {
      double q = e.fade_pack_left / (e.fade_pack_left + e.fade_push_left) * p;
      e.fade_pack += q;
      e.fade_pack_left -= q;
      e.fade_push += p - q;
      e.fade_push_left -= p - q;
    }
  }
  s.row_time = Side::late_terms(s, id, e, k, r, n, t);
}

}  // namespace relay_row_detail

// One 100 m row of stage k for the runners listed in st.
template <class Side>
void relay_row_generic(const relay_row_rules& rules, relay_row_state& st, int k, int r) {
  using namespace relay_row_detail;
  using runner = typename Side::runner;
  const int n = course_rows[k];
  const int P = st.run_count;
  const double altitude = altitude_sum_before(st, k, r);

  if (r == 0) {
    // What the row steps do to the runners of other stages, once per stage.
    for (int j = 0; j < st.rest_count; ++j) {
      runner& s = Side::rec(st.rest_ids[j]);
      s.row_time = NOT_RUNNING_KEY;
      s.pack_id = 0;
      s.pack_leader = 0;
      Side::rest_row(s);
    }
    for (int j = 0; j < P; ++j) Side::rec(st.run_ids[j]).pack_leader = 0;
    Side::stage_first_row(k);
  }

  // ---- each runner's own time over the row ----
  for (int j = 0; j < P; ++j) runner_row_time<Side>(rules, st.run_ids[j], k, r, n, altitude);

  // ---- 1. row order ----
  relay_row_keyed* kb = st.keyed;
  for (int j = 0; j < P; ++j) {
    int id = st.run_ids[j];
    const runner& s = Side::rec(id);
    kb[j].key = Side::total(s) + s.row_time;
    kb[j].id = id;
  }
  std::stable_sort(kb, kb + P, [](const relay_row_keyed& a, const relay_row_keyed& b) { return a.key < b.key; });
  int32_t* order = Side::order_ids();
  double* keys = Side::order_keys();
  for (int j = 0; j < P; ++j) {
    order[j] = kb[j].id;
    keys[j] = kb[j].key;
  }
  Side::order_tail(P);
  auto rec = [](int id) -> runner& { return Side::rec(id); };

  // ---- 2. end of a break-away or a drop ----
  for (int i = 0; i < P; ++i) {
    runner& s = rec(order[i]);
    if (s.breakaway == 1 && s.breakaway_row + 5 < r) s.breakaway = 0;
    if (s.dropped == 1 && s.dropped_row + 5 < r) s.dropped = 0;
  }
  // ---- 3. clear ----
  for (int i = 0; i < P; ++i) rec(order[i]).pack_id = 0;

  const int H = static_cast<int>(n * 0.5);
  const int T = static_cast<int>(2 * n / 3.0);
  const int F = static_cast<int>(5 * n / 6.0);

  // ---- 4. grouping ----
  if (n > rules.pack_rows_over && r <= F) {
    double w;
    if (r < H)
      w = k == 0 ? rules.first_stage_window : 3.0;
    else if (r > T)
      w = 0.5;
    else
      w = k == 0 ? 3.5 : 1.5;
    int head = -1, head_pos = 0;
    double h = 0.0;
    for (int i = 0; i < P; ++i) {
      const int p = i + 1;
      runner& s = rec(order[i]);
      if (s.breakaway == 1 || s.dropped == 1) continue;
      const double x = keys[i];
      if (head < 0) {
        head = order[i];
        head_pos = p;
        h = x;
      } else if (x < h + w) {
        s.pack_id = head_pos;
        rec(head).pack_id = head_pos;
      } else {
        head = order[i];
        head_pos = p;
        h = x;
      }
    }
  }

  // ---- 5. leaders ----
  for (int i = 0; i < P; ++i) rec(order[i]).pack_leader = 0;
  const int slots = Side::leader_slots(P);
  for (int m = 1; m <= slots; ++m) pack_leader_ids[m] = -1;
  bool any_pack = false;
  for (int i = 0; i < P; ++i) {
    const int id = order[i];
    const int m = rec(id).pack_id;
    if (m <= 0) continue;
    any_pack = true;
    const int cur = pack_leader_ids[m];
    if (cur < 0 || rec(id).charisma > rec(cur).charisma) pack_leader_ids[m] = id;
  }
  if (any_pack)
    for (int i = 0; i < P; ++i) {
      const int m = rec(order[i]).pack_id;
      if (m > 0 && pack_leader_ids[m] == order[i]) rec(order[i]).pack_leader = 1;
    }
  Side::start_pack(k, r);
  if (any_pack) {

    // ---- 6. strain of following ----
    for (int i = 0; i < P; ++i) {
      const int id = order[i];
      runner& s = rec(id);
      if (s.pack_id <= 0) continue;
      const runner& L = rec(pack_leader_ids[s.pack_id]);
      eikyou_rec& e = eikyou_table[id];
      const double dd = s.row_time - L.row_time;
      if (dd > 0) {
        s.fade_debt += dd * muri_group_factor;
        e.fade_pack_left += dd * muri_group_factor;
      } else {
        s.fade_debt = s.fade_debt + 0.8 * dd;
        if (s.fade_debt < 0) s.fade_debt = 0;
        const double ee = 0.8 * dd;
        const double sum = e.fade_pack_left + e.fade_push_left;
        const double c = sum > 0.01 ? e.fade_pack_left / sum * ee : 0.0;
        e.fade_pack_left = e.fade_pack_left + c;
        if (e.fade_pack_left < 0) e.fade_pack_left = 0;
        e.fade_push_left = e.fade_push_left + ee - c;
        if (e.fade_push_left < 0) e.fade_push_left = 0;
      }
    }

    // ---- 7. break-away draws ----
    const int B = r > F ? 0 : r < H ? 99999 : r > T ? 199 : 9999;
    for (int i = 0; i < P; ++i) {
      runner& s = rec(order[i]);
      if (s.pack_id <= 0) continue;
      if (s.row_time < rec(pack_leader_ids[s.pack_id]).row_time) {
        if (rand_upto(B) < s.temper) {
          s.pack_id = 0;
          s.breakaway = 1;
          s.breakaway_row = r;
        }
      }
    }
    // ---- 8. drop draws ----
    for (int i = 0; i < P; ++i) {
      runner& s = rec(order[i]);
      if (s.pack_id <= 0) continue;
      if (s.row_time > rec(pack_leader_ids[s.pack_id]).row_time) {
        if (rand_upto(B) < 100 - s.temper) {
          s.pack_id = 0;
          s.dropped = 1;
          s.dropped_row = r;
        }
      }
    }
    // ---- 9. behind the target ----
    if (k >= 1) {
      for (int i = 0; i < P; ++i) {
        runner& s = rec(order[i]);
        if (s.pack_id <= 0) continue;
        if (s.row_time < rec(pack_leader_ids[s.pack_id]).row_time && Side::target(s) < i) {
          if (rand_upto(99) < s.temper) {
            s.pack_id = 0;
            s.breakaway = 1;
            s.breakaway_row = r;
          }
        }
      }
    }
    // ---- 10. pack pace ----
    int cur_m = 0;
    double K = 0.0, c = 0.0;
    for (int i = 0; i < P; ++i) {
      const int id = order[i];
      runner& s = rec(id);
      const int m = s.pack_id;
      if (m <= 0) continue;
      if (m != cur_m) {
        cur_m = m;
        const runner& L = rec(pack_leader_ids[m]);
        K = Side::total(L) + L.row_time;
        c = 0.01;
      }
      if (s.pack_leader == 1 || s.breakaway == 1 || s.dropped == 1) continue;
      const double key = Side::total(s) + s.row_time;
      const double delta = K - key + c;
      c = c + 0.01;
      eikyou_table[id].pack += delta;
      s.row_time = s.row_time + delta;
    }
  }

  // ---- 11. first-half push ----
  if (k >= 1 && r < H) {
    for (int i = 0; i < P; ++i) {
      const int id = order[i];
      runner& s = rec(id);
      if (s.pack_id != 0 || !(Side::target(s) < i)) continue;
      if (Side::order_fired(id, k)) continue;
      const double g = rand_upto(s.temper) * 0.01;
      s.row_time = s.row_time - g;
      s.fade_debt += g * muri_front_factor;
      eikyou_table[id].front_push -= g;
      eikyou_table[id].fade_push_left += g * muri_front_factor;
    }
  }

  // ---- 12. commit (id order) ----
  for (int j = 0; j < P; ++j) {
    const int id = st.run_ids[j];
    runner& s = rec(id);
    const int y = s.grade - 1;
    const double t = s.row_time;
    eikyou_table[id].run_time += t;
    s.stage_times[y][r] = t;
    s.stage_elapsed += t;
    Side::team_row(s, k, r) = t;
    Side::stage_time(s, rules.kind)[y] += t;
    Side::total(s) += t;
    s.pack_states[y][r] = s.pack_id;
    s.breakaway_states[y][r] = s.breakaway;
    s.dropped_states[y][r] = s.dropped;
  }
  altitude_advance(st, k, r);
}
