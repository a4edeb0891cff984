// The New-Year relay's rules inside the race computation: the stage-start
// ranking and the orders' triggers, the head coach's call, the first-half hold
// and push, the stage-1 start dash and the start pack's pace.
#include <algorithm>
#include <cmath>

#include "frame/frame.h"
#include "kit/kit.h"
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// Trigger conditions of the first-half push. judge_triggers reads them as [university][stage]: the
// place to compare against, a gap in seconds, and two 0/1 direction flags.
// stage_instruction_defaults_fill sets every cell.
int32_t front_push_place[STAGE_ORDER_ROWS][MAX_STAGES];
int32_t front_push_gap_larger[STAGE_ORDER_ROWS][MAX_STAGES];
int32_t front_push_gap_sec[STAGE_ORDER_ROWS][MAX_STAGES];
int32_t front_push_place_worse[STAGE_ORDER_ROWS][MAX_STAGES];
// Trigger conditions of the first-half hold, in the same layout and with the same meaning as the
// push tables above.
int32_t front_hold_place[STAGE_ORDER_ROWS][MAX_STAGES];
int32_t front_hold_gap_larger[STAGE_ORDER_ROWS][MAX_STAGES];
int32_t front_hold_gap_sec[STAGE_ORDER_ROWS][MAX_STAGES];
int32_t front_hold_place_worse[STAGE_ORDER_ROWS][MAX_STAGES];

// 1 marks a head-coach call for that university and stage. ekiden01_prerace zeroes it before the
// call page runs.
int32_t call_request[UNIV_COUNT][MAX_STAGES];
int32_t front_push_order[UNIV_COUNT][MAX_STAGES];
int32_t front_hold_order[UNIV_COUNT][MAX_STAGES];
// Set only at row 0 of each stage after stage 0, by judge_triggers. The wave and recover draws
// below only matter when the matching order fires.
int32_t front_push_fired[UNIV_COUNT][MAX_STAGES];
int32_t front_hold_fired[UNIV_COUNT][MAX_STAGES];
int32_t front_push_wave[UNIV_COUNT][MAX_STAGES];
int32_t front_hold_recover[UNIV_COUNT][MAX_STAGES];
// Call size 0, 1 or 2 indexes call_save_time and call_release_time. call_row[s] is the first
// release row, six rows before the stage's row count.
int32_t call_size[UNIV_COUNT][MAX_STAGES];
int32_t call_row[MAX_STAGES];
int32_t call_release_rows = 5;
double call_save_time[3] = {1.0, 1.0, 1.0};
double call_release_time[3] = {1.0, 3.0, 5.0};
int32_t start_dash_ordered[UNIV_COUNT];
int32_t start_dash_forbidden[UNIV_COUNT];
int32_t start_dash_on[UNIV_COUNT];
int32_t start_dash_trance[UNIV_COUNT];
// A negative value means no start-pack pace is known, and the stage-1 dash then has no effect.
double start_pack_pace = -1.0;
int32_t stage_entrant[UNIV_COUNT][MAX_STAGES];

// Called with a page id. A false result ends the race.
ekiden01_page_fn ekiden01_page_decider = ekiden01_real_pages;

namespace {

// Cleared by ekiden01_prerace, set by stop_race, and read through ekiden01_stopped.
bool g_stopped = false;

void stop_race() {
  g_stopped = true;
  game_mode = MODE_QUIT;
}

void fill(int32_t (&t)[STAGE_ORDER_ROWS][MAX_STAGES], int32_t v) {
  for (auto& row : t)
    for (int32_t& x : row) x = v;
}

template <class T>
void clear_all(T (&t)[UNIV_COUNT][MAX_STAGES]) {
  for (auto& row : t)
    for (auto& x : row) x = 0;
}

bool univ_ok(int u) { return u >= 0 && u < UNIV_COUNT; }

// Judges both triggers of university u for stage k at its stage-start place.
void judge_triggers(int u, int k) {
  // p stays -1 if u is absent, and then only the "better place" test (place_worse 0) can pass.
  int p = -1;
  for (int i = 0; i < UNIV_COUNT; ++i)
    if (univ_finish_order[i] == u) p = i;
  // The && skips the trigger test entirely when no order was given.
  front_push_fired[u][k] = front_push_order[u][k] != 0 &&
                           ekiden01_trigger(u, p, front_push_place[u][k], front_push_gap_sec[u][k],
                                            front_push_gap_larger[u][k], front_push_place_worse[u][k]);
  front_hold_fired[u][k] = front_hold_order[u][k] != 0 &&
                           ekiden01_trigger(u, p, front_hold_place[u][k], front_hold_gap_sec[u][k],
                                            front_hold_gap_larger[u][k], front_hold_place_worse[u][k]);
}

}  // namespace

// With these defaults, the push fires when the 0-based place is worse than 9 and the university is
// more than 30 s from the one in place 9. The hold fires when the place is better than 10 and the
// gap to place 10 exceeds 60 s.
void stage_instruction_defaults_fill() {
  fill(front_push_place, 9);
  fill(front_push_gap_larger, 1);
  fill(front_push_gap_sec, 30);
  fill(front_push_place_worse, 1);
  fill(front_hold_place, 10);
  fill(front_hold_gap_larger, 1);
  fill(front_hold_gap_sec, 60);
  fill(front_hold_place_worse, 0);
}

bool ekiden01_player_coaches() { return vacation_active != 1 && game_flags[GF_NO_UNIV_COACHING] == 0; }

bool ekiden01_stopped() { return g_stopped; }

// Compares u's race_total with that of the university ranked at `place` in univ_finish_order.
// Example: place 9, gap 30, both flags 1, p = 12, totals 3600 and 3640: the gap is 40 > 30 and 12
// > 9, so it returns true.
bool ekiden01_trigger(int u, int p, int32_t place, int32_t gap_sec, int32_t gap_larger, int32_t place_worse) {
  if (place < 0 || place >= UNIV_COUNT || !univ_ok(u)) return false;
  const int v = univ_finish_order[place];
  if (!univ_ok(v)) return false;
  const bool place_ok = place_worse == 1 ? p > place : p < place;
  const double gap = std::fabs(univ_table[u].race_total - univ_table[v].race_total);
  const bool gap_ok = gap_larger == 1 ? gap > gap_sec : gap < gap_sec;
  return place_ok && gap_ok;
}

// Stage 0 gets no call, wave or recover draw, because every loop starts at s = 1. A false result
// from either page stops setup, and the program must then end.
bool ekiden01_prerace() {
  g_stopped = false;
  const int N = race_stage_count;
  // the call: its rows, sizes and constants
  clear_all(call_request);
  for (int s = 1; s < N; ++s) call_row[s] = course_rows[s] - 6;
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int s = 1; s < N; ++s) {
      // x of 0–32 gives the small call, 33–66 the middle one, and anything else the large one.
      const int x = rand_upto(99);
      call_size[u][s] = x <= 32 ? 0 : x <= 66 ? 1 : 2;
    }
  call_release_rows = 5;
  call_save_time[0] = call_save_time[1] = call_save_time[2] = 1.0;
  call_release_time[0] = 1.0;
  call_release_time[1] = 3.0;
  call_release_time[2] = 5.0;
  stage_entrant_fill();
  const bool pages = univ_ok(player_univ) && univ_table[player_univ].in_ekiden01 == 1 && ekiden01_player_coaches();
  // call_request is cleared before this page so the choices made on it survive. The orders are
  // cleared only after it.
  if (pages && !ekiden01_page_decider(EKIDEN01_CALL_PAGE)) return false;
  // the orders
  clear_all(front_push_order);
  clear_all(front_hold_order);
  clear_all(front_push_fired);
  clear_all(front_hold_fired);
  stage_entrant_fill();
  if (pages && !ekiden01_page_decider(EKIDEN01_ORDERS_PAGE)) return false;
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int s = 1; s < N; ++s) {
      front_push_wave[u][s] = rand_upto(99) < WAVE_PERCENT;
      front_hold_recover[u][s] = rand_upto(99) < RECOVER_PERCENT;
    }
  return true;
}

// Rebuilds the ranking from the current race totals before a stage. Ties keep the lower university
// index first, because a swap needs a strictly greater left key.
void ekiden01_stage_start_order(int k) {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_finish_order[u] = u;
    univ_team_sort_keys[u] = univ_table[u].race_total;
  }
  // stable neighbour-swap sort: a pair swaps only on a strictly greater left key
  for (int pass = 0; pass < UNIV_COUNT - 1; ++pass)
    for (int i = 0; i < UNIV_COUNT - 1; ++i)
      if (univ_team_sort_keys[i] > univ_team_sort_keys[i + 1]) {
        std::swap(univ_team_sort_keys[i], univ_team_sort_keys[i + 1]);
        std::swap(univ_finish_order[i], univ_finish_order[i + 1]);
      }
  // A -1 from pump_messages ends the race through stop_race.
  if (pump_messages() == -1) stop_race();
}

// Returns the row time t adjusted by the New-Year rules and books each change into the
// time-analysis record e. Stage 0 handles only the start dash. Later stages judge the triggers at
// row 0, then apply the call, the hold and the push in that order.
double ekiden01_order_effects(int id, int k, int r, double t) {
  senshu_univ_rec& s = senshu_univ_table[id];
  const int u = s.univ_id;
  if (!univ_ok(u)) return t;
  eikyou_rec& e = eikyou_table[id];
  const int n = course_rows[k];
  const int half = static_cast<int>(n * 0.5);
  if (k == 0) {
    if (r == 0) {
      // Example: temper 50 gives 153.55, truncated to 153, which is then compared against
      // rand_upto(9999).
      const int threshold = static_cast<int>(s.temper * 3.0510204081632653 + 1.0);
      start_dash_on[u] = rand_upto(9999) < threshold ? 1 : 0;
      if (u == player_univ && ekiden01_player_coaches() && !g_stopped &&
          !ekiden01_page_decider(EKIDEN01_START_DASH_PAGE))
        stop_race();
    } else if (r <= 5 && start_dash_on[u] == 1 && start_pack_pace > 0) {
      const double t0 = t;
      t = std::max(1.0, t0 - 5.0);
      const double g = t0 - t;
      e.front_push -= g;
      if (r == 1) start_dash_trance[u] = rand_upto(99) < TRANCE_PERCENT;
      const double f = (start_dash_trance[u] == 1 ? TRANCE_FADE : NO_TRANCE_FADE) * g;
      s.fade_debt += f;
      e.fade_push_left += f;
      s.breakaway = 1;
      s.breakaway_row = 1;
    }
    return t;
  }
  if (r == 0) judge_triggers(u, k);
  // the head coach's call
  if (call_request[u][k] == 1) {
    const int size = call_size[u][k] >= 0 && call_size[u][k] <= 2 ? call_size[u][k] : 0;
    const int save_rows = 3 * call_release_rows;
    if (half < r && r <= half + save_rows) {
      s.dropped = 1;
      // dropped_row follows r only until ten rows before the save window ends.
      if (r < half + save_rows - 5) s.dropped_row = r;
      t += call_save_time[size];
      e.front_push += call_save_time[size];
    }
    if (call_row[k] <= r && r < call_row[k] + call_release_rows) {
      s.breakaway = 1;
      if (r == call_row[k]) s.breakaway_row = r;
      t -= call_release_time[size];
      e.spurt -= call_release_time[size];
    }
  }
  // the first-half hold (the push acts alone when both fired)
  if (front_hold_fired[u][k] == 1 && front_push_fired[u][k] != 1) {
    const int rec = front_hold_recover[u][k];
    if (r < half) {
      s.dropped = 1;
      s.dropped_row = r;
      t += HOLD_ROW_TIME;
      e.front_push += HOLD_ROW_TIME;
    } else if (rec == 1) {
      s.breakaway = 1;
      s.breakaway_row = r;
    } else {
      s.dropped = 1;
      s.dropped_row = r;
    }
    // For recovery with n 200, third is 66 and the rows run from 134 to 191. That is 58 rows
    // (third-8), each giving back 0.45*66/58, so 0.45*third in total. The third > 8 check keeps
    // the divisor positive.
    const int third = static_cast<int>(n / 3.0);
    if (rec == 1 && static_cast<int>(2 * n / 3.0) < r && r < n - 8 && third > 8) {
      const double back = 0.45 * third / (third - 8);
      t -= back;
      e.fade_push -= back;
    }
    if (rec != 1 && r >= half) {
      t += HOLD_ROW_TIME;
      e.fade_push += HOLD_ROW_TIME;
    }
  }
  // the first-half push
  if (front_push_fired[u][k] == 1 && r < half) {
    s.breakaway = 1;
    s.breakaway_row = r;
    // Each row gains (rand_upto(15)+5) tenths of a second. A draw of 7, for example, gives 1.2 s.
    // A fade debt scaled by the wave result offsets it later.
    const double d = (rand_upto(15) + 5) * 0.1;
    t -= d;
    e.front_push -= d;
    const double f = (front_push_wave[u][k] == 1 ? WAVE_FADE : NO_WAVE_FADE) * d;
    s.fade_debt += f;
    e.fade_push_left += f;
  }
  return t;
}

// Records the stage-1 pace of pack 1's leader at row 0 only, or -1 when that pack has no leader.
void ekiden01_start_pack(int k, int r) {
  if (k != 0 || r != 0) return;
  const int leader = pack_leader_ids[1];
  start_pack_pace = leader >= 0 ? senshu_univ_table[leader].row_time : -1.0;
}

// A true result makes the shared computation skip its automatic first-half push.
bool ekiden01_order_fired(int id, int k) {
  const int u = senshu_univ_table[id].univ_id;
  return univ_ok(u) && k >= 0 && k < MAX_STAGES && (front_push_fired[u][k] == 1 || front_hold_fired[u][k] == 1);
}
