// The race computation of a university relay: race and stage set-up and the
// 100 m row (the row itself is the relays' shared row, with the university's
// own terms: order effects, tenacity, spurt, the per-row weather logs).
#include <algorithm>
#include <cstring>

#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "race/row_core.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// The runners of the stage in id order, and the others.
int32_t g_run_ids[SENSHU_UNIV_COUNT];
// The ids of the university runners who are not running the current stage; order_tail places them
// after the runners.
int32_t g_rest_ids[SENSHU_UNIV_COUNT];
relay_row_keyed g_keyed[SENSHU_UNIV_COUNT];
// Shared row state: it points at the three arrays above and starts with zero counts.
// relay_race_setup resets it with relay_row_state_reset, and univ_stage_setup refills it for each
// stage.
relay_row_state g_state{g_run_ids, 0, g_rest_ids, 0, g_keyed, 0.0, 0, 0};

// The steps of the relay being run (nullptr: none).
const univ_relay_steps* g_steps = nullptr;

// Policy type for relay_row_generic: it maps each runner id to senshu_univ_table and reaches that
// runner's team total, row times and target place through univ_id in univ_table.
struct univ_side {
  using runner = senshu_univ_rec;
  static runner& rec(int id) { return senshu_univ_table[id]; }
  static double& total(const runner& s) { return univ_table[s.univ_id].race_total; }
  static double& team_row(const runner& s, int k, int r) { return univ_table[s.univ_id].row_times[k][r]; }
  static int32_t target(const runner& s) { return univ_table[s.univ_id].target_place; }
  static const int32_t* entries(runner& s, int kind) { return s.race_history[kind].stage_or_entry; }
  static double* stage_time(runner& s, int kind) { return s.race_history[kind].time; }
  static int32_t* order_ids() { return univ_row_order; }
  static double* order_keys() { return univ_sort_keys; }
  // Fills univ_row_order and univ_sort_keys from slot P onward with the resting runners, each
  // keyed NOT_RUNNING_KEY so they sort behind the P runners.
  static void order_tail(int P) {
    for (int j = 0; j < g_state.rest_count; ++j) {
      univ_row_order[P + j] = g_rest_ids[j];
      univ_sort_keys[P + j] = NOT_RUNNING_KEY;
    }
  }
  static int leader_slots(int) { return SENSHU_UNIV_COUNT; }
  static void rest_row(runner& s) { s.stage_elapsed = NOT_RUNNING_KEY; }
  // Only a relay with steps changes the time here. The 10-month and 11-month descriptors have no
  // steps, so t passes through unchanged.
  static double order_effects(int id, int k, int r, double t) {
    return g_steps ? g_steps->order_effects(id, k, r, t) : t;
  }
  static void log_weather(runner& s, int y, int r, double wind, double heat, double cold) {
    s.wind_terms[y][r] = wind;
    s.heat_terms[y][r] = heat;
    s.cold_terms[y][r] = cold;
  }
  // From row 150 up to 8 rows before the end, a runner loses (99 − tenacity) × 3/98 per row; for
  // example, tenacity 50 adds 1.5. In the last 8 rows the spurt term is added, but it is capped so
  // the time never drops below 1: with t = 20 and x = −25, x becomes −19 and t becomes 1.
  static double late_terms(runner& s, int id, eikyou_rec& e, int, int r, int n, double t) {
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
    return t;
  }
  static void stage_first_row(int k) {
    if (g_steps) g_steps->stage_first_row(k);
  }
  static void start_pack(int k, int r) {
    if (g_steps) g_steps->start_pack(k, r);
  }
  static bool order_fired(int id, int k) { return g_steps && g_steps->order_fired(id, k); }
};

}  // namespace

// Teams entered (flag 1) start with a total of 0, and the others start with the descriptor's
// absent_total. Each entered runner's influence record starts from a time expected from his
// quadratic curve over the stage distance (rows × 100 m) plus distance_base_time.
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
  eikyou_reset_all();
  std::memset(eikyou2_table, 0, sizeof eikyou2_table);
  for (int k = 0; k < race_stage_count; ++k) {
    const double dist = course_rows[k] * 100.0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& s = senshu_univ_table[i];
      if (relay_entry(s, d.kind) != k) continue;
      eikyou_begin(i, s.univ_id, k, s.name, s.grade,
                   s.curve_a * dist * dist + s.curve_b * dist + distance_base_time(dist));
    }
  }
  relay_row_state_reset(g_state);
}

void relay_stage_setup(const univ_relay_desc& d, int k) { univ_stage_setup(d.kind, k, g_state); }

// g_steps is set again on every row, so univ_side's hooks use this relay's steps even when another
// relay ran earlier.
void relay_row(const univ_relay_desc& d, int k, int r) {
  g_steps = d.steps;
  const relay_row_rules rules{d.kind, d.first_stage_window, 0, 2, 8};
  relay_row_generic<univ_side>(rules, g_state, k, r);
}

// The steps' prerace hook runs before the set-up, and each stage's set-up runs before its rows, in
// stage and row order.
void relay_compute_all(const univ_relay_desc& d) {
  if (d.steps) d.steps->prerace();
  relay_race_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    relay_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) relay_row(d, k, r);
  }
}
