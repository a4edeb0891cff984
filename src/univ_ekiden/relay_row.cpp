// The race computation of a university relay: race and stage set-up and the
// 100 m row (each runner's own row time, then the order, the packs, the draws
// and the commit).
//
// Only the runners of the stage are ordered and walked; a pack's members all
// come before the next pack's members in the order, so every "for each pack,
// walk the order" pass is one walk of the order. Results and draws are the
// same as walking all 1600 runners for every pack number.
#include <algorithm>
#include <cstring>

#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

// The runners of the stage in id order, and the others.
int32_t g_run_ids[SENSHU_UNIV_COUNT];
int g_run_count = 0;
int32_t g_rest_ids[SENSHU_UNIV_COUNT];
int g_rest_count = 0;

// Sum of the slopes of every row before the next row to compute.
double g_alt_sum = 0.0;
int g_alt_k = 0, g_alt_r = 0;

struct keyed {
  double key;
  int32_t id;
};
keyed g_keyed[SENSHU_UNIV_COUNT];

double altitude_sum_before(int k, int r) {
  if (g_alt_k != k || g_alt_r != r) {
    double s = 0.0;
    for (int kk = 0; kk < k; ++kk)
      for (int rr = 0; rr < course_rows[kk]; ++rr) s += course_elevation[kk][rr];
    for (int rr = 0; rr < r; ++rr) s += course_elevation[k][rr];
    g_alt_sum = s;
  }
  return g_alt_sum;
}

void altitude_advance(int k, int r) {
  g_alt_sum += course_elevation[k][r];
  g_alt_k = k;
  g_alt_r = r + 1;
  if (g_alt_r >= course_rows[k]) {
    // the next row is the first of a later stage: let the next call recompute if needed
    int nk = k + 1;
    while (nk < race_stage_count && course_rows[nk] == 0) ++nk;
    g_alt_k = nk;
    g_alt_r = 0;
  }
}

double wind_coefficient(int cls, int32_t res) {
  double w = 100 - res;
  switch (cls) {
    case 1: return w * 0.00005;
    case 2: return w * 0.00015 + 0.005;
    case 3: return w * 0.0003 + 0.015;
    case 4: return w * 0.0005 + 0.03;
    default: return 0.0;
  }
}

double heat_coefficient(int cls, int32_t res) {
  double h = 100 - res;
  switch (cls) {
    case 1: return h * 0.00005;
    case 2: return h * 0.00015 + 0.005;
    case 3: return h * 0.0003 + 0.015;
    default: return 0.0;
  }
}

int32_t factor_divisor(int32_t b) { return b >= 1 ? b : 1; }

// The runner's own time over row r of stage k (every term in its fixed order).
void runner_row_time(const univ_relay_desc& d, int id, int k, int r, int n, double altitude) {
  senshu_univ_rec& s = senshu_univ_table[id];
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
  if (d.kind == URACE_EKIDEN01) t = ekiden01_order_effects_placeholder(id, k, r, t);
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
  const int32_t* entries = s.race_history[d.kind].stage_or_entry;
  for (int yy = y - 1; yy >= 0; --yy) {
    if (entries[yy] >= 0) {
      experience += -0.001;
      if (entries[yy] == k) experience += -0.002;
    }
  }
  s.wind_terms[y][r] = wind;
  s.heat_terms[y][r] = heat;
  s.cold_terms[y][r] = cold;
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
  if (r >= 2 && static_cast<int>(2 * n / 3.0) < r && r < n - 8 && s.pack_id == 0 && s.fade_debt > 0.999) {
    double p = std::min(5.0, s.fade_debt / (n - r - 8));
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
  if (150 <= r && r < n - 8) {
    double x = (99 - s.tenacity) * 0.030612244897959183;
    t = t + x;
    eikyou2_table[id].tenacity_loss += x;
  }
  if (r >= n - 8) {
    double x = s.spurt * (spurt_step_factor() / 98);
    if (-x > t - 1) x = -(t - 1);
    t = t + x;
    e.spurt += x;
  }
  s.row_time = t;
}

}  // namespace

void relay_race_setup(const univ_relay_desc& d) {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    t.race_total = (t.*d.flag == 1) ? 0.0 : d.absent_total;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) t.row_times[k][r] = NO_RACE_TIME_F;
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    s.breakaway = 0;
    s.dropped = 0;
    s.pack_leader = 0;
  }
  for (int i = 0; i < EIKYOU_RECORDS; ++i) {
    eikyou_rec& e = eikyou_table[i];
    e.runner = -1;
    e.kukan = -1;
    e.uphill = e.downhill = e.injury = e.fatigue = e.condition = e.wind = e.heat = e.cold = 0.0;
    e.experience = e.solo = e.front_push = e.fade_pack = e.fade_push = e.spurt = e.pack = 0.0;
    e.fade_pack_left = e.fade_push_left = e.run_time = 0.0;
  }
  std::memset(eikyou2_table, 0, sizeof eikyou2_table);
  for (int k = 0; k < race_stage_count; ++k) {
    const double dist = course_rows[k] * 100.0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& s = senshu_univ_table[i];
      if (relay_entry(s, d.kind) != k) continue;
      eikyou_rec& e = eikyou_table[i];
      e.runner = i;
      e.team = s.univ_id;
      e.kukan = k;
      std::memcpy(e.name, s.name, NAME_LEN);
      e.grade = s.grade;
      e.raw_time = s.curve_a * dist * dist + s.curve_b * dist + distance_base_time(dist);
    }
  }
  g_alt_sum = 0.0;
  g_alt_k = 0;
  g_alt_r = 0;
}

void relay_stage_setup(const univ_relay_desc& d, int k) {
  const double dist = course_rows[k] * 100.0;
  const double base = distance_base_time(dist);
  g_run_count = 0;
  g_rest_count = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    s.stage_elapsed = 0.0;
    s.pack_id = 0;
    s.breakaway = 0;
    s.dropped = 0;
    s.fade_debt = 0.0;
    s.base_speed = dist / (s.curve_a * dist * dist + s.curve_b * dist + base);
    s.running = relay_entry(s, d.kind) == k ? 1 : 0;
    if (s.running == 1) {
      *relay_time_slot(s, d.kind) = 0.0;
      g_run_ids[g_run_count++] = i;
    } else {
      g_rest_ids[g_rest_count++] = i;
    }
  }
}

void relay_row(const univ_relay_desc& d, int k, int r) {
  const int n = course_rows[k];
  const int P = g_run_count;
  const double altitude = altitude_sum_before(k, r);

  if (r == 0) {
    // What the row steps do to the runners of other stages, once per stage.
    for (int j = 0; j < g_rest_count; ++j) {
      senshu_univ_rec& s = senshu_univ_table[g_rest_ids[j]];
      s.row_time = NOT_RUNNING_KEY;
      s.pack_id = 0;
      s.pack_leader = 0;
      s.stage_elapsed = NOT_RUNNING_KEY;
    }
    for (int j = 0; j < P; ++j) senshu_univ_table[g_run_ids[j]].pack_leader = 0;
    if (d.kind == URACE_EKIDEN01 && k >= 1) ekiden01_stage_ranking_placeholder(k);
  }

  // ---- each runner's own time over the row ----
  for (int j = 0; j < P; ++j) runner_row_time(d, g_run_ids[j], k, r, n, altitude);

  // ---- 1. row order ----
  for (int j = 0; j < P; ++j) {
    int id = g_run_ids[j];
    g_keyed[j].key = univ_table[senshu_univ_table[id].univ_id].race_total + senshu_univ_table[id].row_time;
    g_keyed[j].id = id;
  }
  std::stable_sort(g_keyed, g_keyed + P, [](const keyed& a, const keyed& b) { return a.key < b.key; });
  for (int j = 0; j < P; ++j) {
    univ_row_order[j] = g_keyed[j].id;
    univ_sort_keys[j] = g_keyed[j].key;
  }
  for (int j = 0; j < g_rest_count; ++j) {
    univ_row_order[P + j] = g_rest_ids[j];
    univ_sort_keys[P + j] = NOT_RUNNING_KEY;
  }
  const int32_t* order = univ_row_order;
  auto rec = [](int id) -> senshu_univ_rec& { return senshu_univ_table[id]; };

  // ---- 2. end of a break-away or a drop ----
  for (int i = 0; i < P; ++i) {
    senshu_univ_rec& s = rec(order[i]);
    if (s.breakaway == 1 && s.breakaway_row + 5 < r) s.breakaway = 0;
    if (s.dropped == 1 && s.dropped_row + 5 < r) s.dropped = 0;
  }
  // ---- 3. clear ----
  for (int i = 0; i < P; ++i) rec(order[i]).pack_id = 0;

  const int H = static_cast<int>(n * 0.5);
  const int T = static_cast<int>(2 * n / 3.0);
  const int F = static_cast<int>(5 * n / 6.0);

  // ---- 4. grouping ----
  if (r <= F) {
    double w;
    if (r < H)
      w = k == 0 ? d.first_stage_window : 3.0;
    else if (r > T)
      w = 0.5;
    else
      w = k == 0 ? 3.5 : 1.5;
    int head = -1, head_pos = 0;
    double h = 0.0;
    for (int i = 0; i < P; ++i) {
      const int p = i + 1;
      senshu_univ_rec& s = rec(order[i]);
      if (s.breakaway == 1 || s.dropped == 1) continue;
      const double x = univ_sort_keys[i];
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
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) pack_leader_ids[m] = -1;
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
  if (d.kind == URACE_EKIDEN01 && k == 0 && r == 0) ekiden01_start_pack_placeholder();
  if (any_pack) {

    // ---- 6. strain of following ----
    for (int i = 0; i < P; ++i) {
      const int id = order[i];
      senshu_univ_rec& s = rec(id);
      if (s.pack_id <= 0) continue;
      const senshu_univ_rec& L = rec(pack_leader_ids[s.pack_id]);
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
      senshu_univ_rec& s = rec(order[i]);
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
      senshu_univ_rec& s = rec(order[i]);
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
        senshu_univ_rec& s = rec(order[i]);
        if (s.pack_id <= 0) continue;
        if (s.row_time < rec(pack_leader_ids[s.pack_id]).row_time && univ_table[s.univ_id].target_place < i) {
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
      senshu_univ_rec& s = rec(id);
      const int m = s.pack_id;
      if (m <= 0) continue;
      if (m != cur_m) {
        cur_m = m;
        const senshu_univ_rec& L = rec(pack_leader_ids[m]);
        K = univ_table[L.univ_id].race_total + L.row_time;
        c = 0.01;
      }
      if (s.pack_leader == 1 || s.breakaway == 1 || s.dropped == 1) continue;
      const double key = univ_table[s.univ_id].race_total + s.row_time;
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
      senshu_univ_rec& s = rec(id);
      if (s.pack_id != 0 || !(univ_table[s.univ_id].target_place < i)) continue;
      if (d.kind == URACE_EKIDEN01 && ekiden01_order_fired_placeholder(id, k)) continue;
      const double g = rand_upto(s.temper) * 0.01;
      s.row_time = s.row_time - g;
      s.fade_debt += g * muri_front_factor;
      eikyou_table[id].front_push -= g;
      eikyou_table[id].fade_push_left += g * muri_front_factor;
    }
  }

  // ---- 12. commit (id order) ----
  for (int j = 0; j < P; ++j) {
    const int id = g_run_ids[j];
    senshu_univ_rec& s = rec(id);
    univ_rec& u = univ_table[s.univ_id];
    const int y = s.grade - 1;
    const double t = s.row_time;
    eikyou_table[id].run_time += t;
    s.stage_times[y][r] = t;
    s.stage_elapsed += t;
    u.row_times[k][r] = t;
    s.race_history[d.kind].time[y] += t;
    u.race_total += t;
    s.pack_states[y][r] = s.pack_id;
    s.breakaway_states[y][r] = s.breakaway;
    s.dropped_states[y][r] = s.dropped;
  }
  altitude_advance(k, r);
}

void relay_compute_all(const univ_relay_desc& d) {
  relay_race_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    relay_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) relay_row(d, k, r);
  }
}
