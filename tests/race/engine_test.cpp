// The row engine against a plain transcription of the per-row algorithm
// (every runner's row time; then the order of all 1600 runners, and every pack
// step looping over all pack numbers 1..1600), and direct cases of the row
// time and the packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "kit/kit.h"
#include "relay_test_util.h"
#include "univ_ekiden/newyear.h"
#include "world/world.h"

namespace {

// ---------------- the reference: a plain transcription --------------------------

// The New-Year additions: the draws before the race, the stage-start ranking,
// the triggers, the call, hold, push and start dash.
void ref_newyear_prerace() {
  // Calls, pushes and holds are drawn only for stages 1..N-1; stage 0 gets none of them and keeps
  // the zeros cleared below.
  const int N = race_stage_count;
  // Every one of the 20 stage slots is cleared for all 40 universities, not just the N in use, so
  // no request left over from an earlier race can reach this one.
  for (int u = 0; u < 40; ++u)
    for (int s = 0; s < 20; ++s) call_request[u][s] = 0;
  // A call releases six rows before the stage's end; for example, a stage of 100 rows gets call
  // row 94.
  for (int s = 1; s < N; ++s) call_row[s] = course_rows[s] - 6;
  for (int u = 0; u < 40; ++u)
    for (int s = 1; s < N; ++s) {
      // One draw per university and stage, university-major. A value up to 32 gives size 0, up to
      // 66 gives size 1, and anything above gives size 2. The engine must draw in exactly this
      // order for the two random streams to stay aligned.
      int x = rand_upto(99);
      if (x <= 32) call_size[u][s] = 0;
      else if (x <= 66) call_size[u][s] = 1;
      else call_size[u][s] = 2;
    }
  // The three call tables are indexed by call size. The save costs 1 s a row for every size, and
  // the release gains 1, 3 or 5 s a row.
  call_release_rows = 5;
  call_save_time[0] = call_save_time[1] = call_save_time[2] = 1.0;
  call_release_time[0] = 1.0, call_release_time[1] = 3.0, call_release_time[2] = 5.0;
  // The entrants are filled before each page, because the page decider may read who runs which
  // stage.
  stage_entrant_fill();
  // Pages are shown only for a university in the New-Year race that is not on vacation and still
  // coached; scripted cases force this on.
  const bool pages = univ_table[player_univ].in_ekiden01 == 1 && vacation_active != 1 && game_flags[GF_NO_UNIV_COACHING] == 0;
  if (pages) ekiden01_page_decider(EKIDEN01_CALL_PAGE);
  // Orders and fired flags are zeroed before the orders page, so only what that page writes can
  // fire.
  for (int u = 0; u < 40; ++u)
    for (int s = 0; s < 20; ++s) front_push_order[u][s] = front_hold_order[u][s] = front_push_fired[u][s] = front_hold_fired[u][s] = 0;
  stage_entrant_fill();
  if (pages) ekiden01_page_decider(EKIDEN01_ORDERS_PAGE);
  for (int u = 0; u < 40; ++u)
    for (int s = 1; s < N; ++s) {
      // Each stage gets two draws, the wave draw and then the recover draw, in this order, for
      // stages 1..N-1 of each university.
      front_push_wave[u][s] = rand_upto(99) < 50;
      front_hold_recover[u][s] = rand_upto(99) < 85;
    }
}

// Bubble sort of the 40 universities by race_total, ascending. The strict comparison keeps ties in
// university order, and 39 passes are enough for 40 entries.
void ref_stage_start_order() {
  for (int u = 0; u < 40; ++u) {
    univ_finish_order[u] = u;
    univ_team_sort_keys[u] = univ_table[u].race_total;
  }
  for (int pass = 0; pass < 39; ++pass)
    for (int i = 0; i < 39; ++i)
      if (univ_team_sort_keys[i] > univ_team_sort_keys[i + 1]) {
        std::swap(univ_team_sort_keys[i], univ_team_sort_keys[i + 1]);
        std::swap(univ_finish_order[i], univ_finish_order[i + 1]);
      }
}

// p is u's current place, found by scanning the permutation that ref_stage_start_order left. v is
// the university at place P. With worse = 1, the order fires only behind P; with larger = 1, it
// fires only when the gap exceeds sec. The script's push (place 0, worse, gap under 999) therefore
// fires for any team that is not first and is within 999 s of the leader.
int ref_fires(int u, int P, int sec, int larger, int worse) {
  int p = 0;
  while (univ_finish_order[p] != u) ++p;
  int v = univ_finish_order[P];
  double gap = std::fabs(univ_table[u].race_total - univ_table[v].race_total);
  bool place_ok = worse == 1 ? p > P : p < P;
  bool gap_ok = larger == 1 ? gap > sec : gap < sec;
  return place_ok && gap_ok ? 1 : 0;
}

// Adds the New-Year call, hold, push and start-dash terms to the slope time t of runner i on stage
// k, row r. It books each term in the runner's eikyou record and returns the new time.
double ref_newyear_effects(int i, int k, int r, double t) {
  senshu_univ_rec& s = senshu_univ_table[i];
  eikyou_rec& e = eikyou_table[i];
  const int u = s.univ_id;
  const int n = course_rows[k];
  // For example, a 213-row stage gives half = 106.
  const int half = int(n * 0.5);
  // The triggers are decided once, on the first row of each stage from 1 on. An order of 0 means
  // the flag is 0 for the whole stage.
  if (k >= 1 && r == 0) {
    front_push_fired[u][k] = front_push_order[u][k] == 0 ? 0
        : ref_fires(u, front_push_place[u][k], front_push_gap_sec[u][k], front_push_gap_larger[u][k], front_push_place_worse[u][k]);
    front_hold_fired[u][k] = front_hold_order[u][k] == 0 ? 0
        : ref_fires(u, front_hold_place[u][k], front_hold_gap_sec[u][k], front_hold_gap_larger[u][k], front_hold_place_worse[u][k]);
  }
  if (k >= 1) {
    if (call_request[u][k] == 1) {
      int z = call_size[u][k];
      // The save window covers rows half+1 .. half+15. For example, with half = 50 that is rows
      // 51..65, and dropped_row is last moved at row 59.
      if (half < r && r <= half + 3 * call_release_rows) {
        s.dropped = 1;
        if (r < half + 3 * call_release_rows - 5) s.dropped_row = r;
        t += call_save_time[z];
        e.front_push += call_save_time[z];
      }
      // The release runs over call_row .. call_row+4. breakaway_row is pinned to the first of
      // those rows, so step 2 of ref_packs clears the flag five rows after it.
      if (call_row[k] <= r && r < call_row[k] + call_release_rows) {
        s.breakaway = 1;
        if (r == call_row[k]) s.breakaway_row = r;
        t -= call_release_time[z];
        e.spurt -= call_release_time[z];
      }
    }
    // A hold acts only when the push did not fire, so on a stage where both fire, the push wins.
    if (front_hold_fired[u][k] == 1 && front_push_fired[u][k] == 0) {
      int rec = front_hold_recover[u][k];
      // Before half, a hold costs 0.3 s a row and marks the runner as dropped. After half, it
      // marks a breakaway if the recover draw succeeded, and a drop otherwise.
      if (r < half) {
        s.dropped = 1, s.dropped_row = r;
        t += 0.3;
        e.front_push += 0.3;
      } else if (rec == 1) {
        s.breakaway = 1, s.breakaway_row = r;
      } else {
        s.dropped = 1, s.dropped_row = r;
      }
      // A recovered hold gains time between two thirds of the stage and 8 rows before its end. For
      // n = 200, kk = 66, each of rows 134..191 gains 0.45*66/58, about 0.512 s, and the 58 rows
      // together give back 29.7 s.
      if (rec == 1 && int(2 * n / 3.0) < r && r < n - 8) {
        int kk = int(n / 3.0);
        t -= 0.45 * kk / (kk - 8);
        e.fade_push -= 0.45 * kk / (kk - 8);
      }
      // A failed recovery costs 0.3 s on every row from half on.
      if (rec == 0 && r >= half) {
        t += 0.3;
        e.fade_push += 0.3;
      }
    }
    // A fired push gains dd on every first-half row, with a fresh draw each row. Its fade debt is
    // half of dd with the wave, or twice dd without it.
    if (front_push_fired[u][k] == 1 && r < half) {
      s.breakaway = 1, s.breakaway_row = r;
      double dd = (rand_upto(15) + 5) * 0.1;
      t -= dd;
      e.front_push -= dd;
      double f = front_push_wave[u][k] == 1 ? 0.5 * dd : 2 * dd;
      s.fade_debt += f;
      e.fade_push_left += f;
    }
  }
  // The start dash is decided once, on the race's first row. A draw below a temper-based threshold
  // turns it on, and the player's page comes after the draw so it can overrule it.
  if (k == 0 && r == 0) {
    int threshold = int(s.temper * 3.0510204081632653 + 1.0);
    start_dash_on[u] = rand_upto(9999) < threshold ? 1 : 0;
    if (u == player_univ && vacation_active != 1 && game_flags[GF_NO_UNIV_COACHING] == 0)
      ekiden01_page_decider(EKIDEN01_START_DASH_PAGE);
  }
  // The dash runs on rows 1..5 of stage 0 only, and only if row 0 gave pack 1 a leader; otherwise
  // start_pack_pace is -1. The row is cut by up to 5 s but never below 1 s: t0 = 20 gives g = 5,
  // and t0 = 4 gives t = 1 and g = 3.
  if (k == 0 && r >= 1 && r <= 5 && start_dash_on[u] == 1 && start_pack_pace > 0) {
    double t0 = t;
    t = std::max(1.0, t0 - 5.0);
    double g = t0 - t;
    e.front_push -= g;
    // Trance is drawn only on the dash's first row. It then sets the fade debt to 0.7 or 3 times
    // each row's gain.
    if (r == 1) start_dash_trance[u] = rand_upto(99) < 50;
    double f = start_dash_trance[u] == 1 ? 0.7 * g : 3.0 * g;
    s.fade_debt += f;
    e.fade_push_left += f;
    s.breakaway = 1, s.breakaway_row = 1;
  }
  return t;
}

using qvtest::ref_heat;
using qvtest::ref_wind;

// Computes row_time for every one of the 1600 runners. Those not running get 3600001, which sorts
// them after every runner in ref_packs.
void ref_row_time(const univ_relay_desc& d, int k, int r) {
  const int n = course_rows[k];
  const bool newyear = d.kind == URACE_EKIDEN01;
  // The stage-start order has to exist before the first runner's effects, because ref_fires reads
  // it.
  if (newyear && k >= 1 && r == 0) ref_stage_start_order();
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    if (s.running == 0) {
      s.row_time = 3600001;
      continue;
    }
    eikyou_rec& e = eikyou_table[i];
    const int y = s.grade - 1;
    const double v = s.base_speed;
    const double sl = course_elevation[k][r];
    double t;
    // Slopes within ±0.0000001, the bounds included, count as flat. For 1 % up with uphill 99:
    // 1-(0.044-0.0109395) = 0.9669395, and 100/(0.9669395*5) = 20.6838 s. The eikyou fields keep
    // only the excess over the flat time.
    if (sl > 0.0000001) {
      t = 100 / ((1 - (0.044 - s.uphill * 0.00017 * 0.65) * (sl / 0.01)) * v);
      e.uphill += t - 100 / v;
    } else if (sl < -0.0000001) {
      // For 1 % down with downhill 50: 1+0.00522+0.00965 = 1.01487, and 100/(1.01487*5) = 19.70696
      // s.
      t = 100 / ((1 + (s.downhill * 0.00018 * 0.58 + 0.00965) * (-sl / 0.01)) * v);
      e.downhill += t - 100 / v;
    } else {
      t = 100 / v;
    }
    // The New-Year terms change t before T is taken, so every factor below scales the time that
    // includes the calls and pushes.
    if (newyear) t = ref_newyear_effects(i, k, r, t);
    double T = t;
    // Each factor is a fraction of T. Injury adds 0.2 (20 s becomes 24 s). Fatigue 50 at 2/4 gives
    // 0.0075 (20.15 s), and condition 80 gives 0.006 (20.12 s).
    double injury = s.injured == 1 ? 0.2 : 0;
    double fatigue = s.fatigue * 0.0003 * bl_settei[BL_FATIGUE_A] / bl_settei[BL_FATIGUE_B];
    double condition = (100 - s.condition) * 0.0003 * bl_settei[BL_CONDITION_A] / bl_settei[BL_CONDITION_B];
    double wind = ref_wind(wind_class, s.wind_res);
    double heat = ref_heat(weather_class, s.heat_res);
    double cold = 0;
    // Cold counts only in weather class 4. It sums the slopes of every earlier row of the race: 88
    // rows of 0.08 give 100*7.04 = 704 > 700, so cold resistance 40 adds 0.03 (20.6 s), while 87
    // rows give 696 and no cold.
    if (weather_class == 4) {
      double sum = 0;
      for (int kk = 0; kk < k; ++kk)
        for (int rr = 0; rr < course_rows[kk]; ++rr) sum += course_elevation[kk][rr];
      for (int rr = 0; rr < r; ++rr) sum += course_elevation[k][rr];
      if (100 * sum > 700) cold = (100 - s.cold_res) * 0.0005;
    }
    // Walks the earlier years from grade-2 down to 0. Every year with an entry of 0 or more is
    // worth -0.001, and one on this same stage is worth -0.002 more. In the hand case {0, 2,
    // NOT_RUN} on stage 0, this gives -0.004, which is 19.92 s.
    double experience = 0;
    for (int yy = s.grade - 2; yy >= 0; --yy) {
      if (s.race_history[d.kind].stage_or_entry[yy] >= 0) {
        experience += -0.001;
        if (s.race_history[d.kind].stage_or_entry[yy] == k) experience += -0.002;
      }
    }
    // The weather terms are kept per year (grade-1) and per row of the stage.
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
    double S = injury + fatigue + condition + wind + heat + cold;
    // The factors add up rather than compound: t = T*(1 + experience + injury + ... + cold).
    t = T + T * (experience + S);
    // Running alone costs extra from row 2 on, taken from the t that already includes the factors.
    // Solo 40 gives 60*0.0003*20 = 0.36, which is 20.36 s.
    if (r >= 2 && s.pack_id == 0) {
      double x = (100 - s.solo) * 0.0003 * t;
      t = t + x;
      e.solo += x;
    }
    // The fade debt is repaid only on rows strictly after int(2n/3) and before n-8, only while
    // alone, and only when the debt is over 0.999. For n = 200: row 140 with debt 30 pays 30/52 =
    // 0.577. Row 180 with debt 300 would pay 25, but is held to 5. Row 133 is not strictly after
    // 133, so it pays nothing.
    if (r >= 2 && int(2 * n / 3.0) < r && r < n - 8 && s.pack_id == 0 && s.fade_debt > 0.999) {
      double p = std::min(5.0, s.fade_debt / (n - r - 8));
      t = t + p;
      s.fade_debt = s.fade_debt - p;
      // The repayment is split between the pack and push ledgers in proportion to what each still
      // holds. When both are near zero, the split is skipped.
      if (e.fade_pack_left + e.fade_push_left > 0.01) {
        double q = e.fade_pack_left / (e.fade_pack_left + e.fade_push_left) * p;
        e.fade_pack += q;
        e.fade_pack_left -= q;
        e.fade_push += p - q;
        e.fade_push_left -= p - q;
      }
    }
    // Tenacity costs time on rows 150..n-9. Tenacity 50 gives 49*0.0306 = 1.5 (21.5 s), and
    // tenacity 1 gives 3.0 (23 s). The cost is booked in eikyou2, not eikyou.
    if (150 <= r && r < n - 8) {
      double x = (99 - s.tenacity) * 0.030612244897959183;
      t = t + x;
      eikyou2_table[i].tenacity_loss += x;
    }
    // The last 8 rows get the spurt term. The cap keeps t at 1 s or more: at t = 1, any gain is
    // cut to 0.
    if (r >= n - 8) {
      double x = s.spurt * (spurt_step_factor() / 98);
      if (-x > t - 1) x = -(t - 1);
      t = t + x;
      e.spurt += x;
    }
    s.row_time = t;
  }
}

// The key is the runner's university total so far plus this row's time. The totals are only
// updated in step 12, so every key in a row is measured from the same starting point.
double key_of(int id) {
  const senshu_univ_rec& s = senshu_univ_table[id];
  return univ_table[s.univ_id].race_total + s.row_time;
}

void ref_packs(const univ_relay_desc& d, int k, int r) {
  const int n = course_rows[k];
  senshu_univ_rec* S = senshu_univ_table;
  // 1. order of all 1600
  std::vector<int> ids(SENSHU_UNIV_COUNT);
  std::iota(ids.begin(), ids.end(), 0);
  std::vector<double> keys(SENSHU_UNIV_COUNT);
  // Runners not running are keyed 3600001, so they sort last. stable_sort keeps ascending id among
  // equal keys, which RowOrderKeepsIdOrderOnEqualKeys checks.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) keys[i] = S[i].running == 1 ? key_of(i) : 3600001;
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    univ_row_order[i] = ids[i];
    univ_sort_keys[i] = keys[ids[i]];
  }
  // walk passes the row-order position i and the runner id. It stops at the first runner not
  // running, which relies on those runners being sorted last.
  auto walk = [&](auto f) {
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      if (S[univ_row_order[i]].running == 0) break;
      f(i, univ_row_order[i]);
    }
  };
  // 2.
  walk([&](int, int id) {
    // The flags expire five rows later: a breakaway set at row 10 is cleared at row 16.
    if (S[id].breakaway == 1 && S[id].breakaway_row + 5 < r) S[id].breakaway = 0;
    if (S[id].dropped == 1 && S[id].dropped_row + 5 < r) S[id].dropped = 0;
  });
  // 3.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) S[i].pack_id = 0;
  // For n = 200: H = 100, T = 133, F = 166. After F, no runner is in a pack.
  const int H = int(n * 0.5), T = int(2 * n / 3.0), F = int(5 * n / 6.0);
  // 4.
  if (r <= F) {
    double w;
    if (k == 0 && r < H) w = d.first_stage_window;
    else if (r < H) w = 3;
    else if (r > T) w = 0.5;
    else w = k == 0 ? 3.5 : 1.5;
    // p counts every position from 1, including breakaway and dropped runners, so a pack's number
    // is its head's place in the row order. A runner joins only if it is within w of the head's
    // key, not the previous runner's: with keys 0, 2, 4 and w = 3, the second joins and the third
    // starts a new head that stays unpacked unless someone follows it.
    int p = 1, head = -1, head_p = 0;
    double h = 0;
    walk([&](int, int id) {
      if (S[id].breakaway == 1 || S[id].dropped == 1) {
        ++p;
        return;
      }
      double x = key_of(id);
      if (head < 0) {
        head = id, head_p = p, h = x;
      } else if (x < h + w) {
        S[id].pack_id = head_p;
        S[head].pack_id = head_p;
      } else {
        head = id, head_p = p, h = x;
      }
      ++p;
    });
  }
  // 5.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) S[i].pack_leader = 0;
  // Each pack's leader is its member with the most charisma. The strict > gives ties to the first
  // in row order. Numbers with no members keep -1.
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) {
    pack_leader_ids[m] = -1;
    int best = -1;
    walk([&](int, int id) {
      if (S[id].pack_id == m && (best < 0 || S[id].charisma > S[best].charisma)) best = id;
    });
    if (best >= 0) {
      pack_leader_ids[m] = best;
      S[best].pack_leader = 1;
    }
  }
  // The pace is set only on the New-Year race's first row. It is pack 1's leader's row time, and
  // pack 1 exists only if the front runner heads a pack; otherwise it is -1.
  if (d.kind == URACE_EKIDEN01 && k == 0 && r == 0)
    start_pack_pace = pack_leader_ids[1] != -1 ? S[pack_leader_ids[1]].row_time : -1.0;
  // 6.
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) {
    if (pack_leader_ids[m] < 0) continue;
    const senshu_univ_rec& L = S[pack_leader_ids[m]];
    walk([&](int, int id) {
      if (S[id].pack_id != m) return;
      eikyou_rec& e = eikyou_table[id];
      double dd = S[id].row_time - L.row_time;
      if (dd > 0) {
        S[id].fade_debt += dd * muri_group_factor;
        e.fade_pack_left += dd * muri_group_factor;
      } else {
        S[id].fade_debt = std::max(S[id].fade_debt + 0.8 * dd, 0.0);
        double ee = 0.8 * dd;
        double c = (e.fade_pack_left + e.fade_push_left > 0.01)
                       ? e.fade_pack_left / (e.fade_pack_left + e.fade_push_left) * ee
                       : 0;
        e.fade_pack_left = std::max(e.fade_pack_left + c, 0.0);
        e.fade_push_left = std::max(e.fade_push_left + ee - c, 0.0);
      }
    });
  }
  // 7. and 8.
  const int B = r > F ? 0 : r < H ? 99999 : r > T ? 199 : 9999;
  // Breakaways are drawn before drops. Both compare against the leader's row time, which neither
  // pass changes.
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) {
    if (pack_leader_ids[m] < 0) continue;
    const double lt = S[pack_leader_ids[m]].row_time;
    walk([&](int, int id) {
      if (S[id].pack_id == m && S[id].row_time < lt && rand_upto(B) < S[id].temper) {
        S[id].pack_id = 0, S[id].breakaway = 1, S[id].breakaway_row = r;
      }
    });
  }
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) {
    if (pack_leader_ids[m] < 0) continue;
    const double lt = S[pack_leader_ids[m]].row_time;
    walk([&](int, int id) {
      if (S[id].pack_id == m && S[id].row_time > lt && rand_upto(B) < 100 - S[id].temper) {
        S[id].pack_id = 0, S[id].dropped = 1, S[id].dropped_row = r;
      }
    });
  }
  // 9.
  if (k >= 1)
    for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) {
      if (pack_leader_ids[m] < 0) continue;
      const double lt = S[pack_leader_ids[m]].row_time;
      walk([&](int i, int id) {
        if (S[id].pack_id == m && S[id].row_time < lt && univ_table[S[id].univ_id].target_place < i &&
            rand_upto(99) < S[id].temper) {
          S[id].pack_id = 0, S[id].breakaway = 1, S[id].breakaway_row = r;
        }
      });
    }
  // 10.
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) {
    if (pack_leader_ids[m] < 0) continue;
    const double K = key_of(pack_leader_ids[m]);
    double c = 0.01;
    walk([&](int, int id) {
      if (S[id].pack_id != m || S[id].pack_leader == 1 || S[id].breakaway == 1 || S[id].dropped == 1) return;
      double delta = K - key_of(id) + c;
      c = c + 0.01;
      eikyou_table[id].pack += delta;
      S[id].row_time = S[id].row_time + delta;
    });
  }
  // 11.
  if (k >= 1 && r < H)
    walk([&](int i, int id) {
      const int u = S[id].univ_id;
      if (d.kind == URACE_EKIDEN01 && (front_push_fired[u][k] == 1 || front_hold_fired[u][k] == 1)) return;
      if (S[id].pack_id == 0 && univ_table[u].target_place < i) {
        double g = rand_upto(S[id].temper) * 0.01;
        S[id].row_time = S[id].row_time - g;
        S[id].fade_debt += g * muri_front_factor;
        eikyou_table[id].front_push -= g;
        eikyou_table[id].fade_push_left += g * muri_front_factor;
      }
    });
  // 12.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = S[i];
    if (s.running != 1) {
      s.stage_elapsed = 3600001;
      continue;
    }
    int y = s.grade - 1;
    double t = s.row_time;
    eikyou_table[i].run_time += t;
    s.stage_times[y][r] = t;
    s.stage_elapsed += t;
    univ_table[s.univ_id].row_times[k][r] = t;
    s.race_history[d.kind].time[y] += t;
    univ_table[s.univ_id].race_total += t;
    s.pack_states[y][r] = s.pack_id;
    s.breakaway_states[y][r] = s.breakaway;
    s.dropped_states[y][r] = s.dropped;
  }
}

// The whole race in the engine's order: the New-Year draws come before race setup, then each
// stage's setup, then row time and packs for each row. This is the order that keeps both runs on
// the same random draws.
void ref_compute_all(const univ_relay_desc& d) {
  if (d.kind == URACE_EKIDEN01) ref_newyear_prerace();
  relay_race_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    relay_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) {
      ref_row_time(d, k, r);
      ref_packs(d, k, r);
    }
  }
}

// ---------------- snapshots ------------------------------------------------------

// The New-Year tables the rules and pages write.
struct newyear_tables {
  // Address and byte size of one New-Year table; snapshot copies them back to back in kNewYear's
  // order.
  const void* p;
  size_t n;
};
const newyear_tables kNewYear[] = {
    {call_request, sizeof call_request},         {front_push_order, sizeof front_push_order},
    {front_hold_order, sizeof front_hold_order}, {front_push_fired, sizeof front_push_fired},
    {front_hold_fired, sizeof front_hold_fired}, {front_push_wave, sizeof front_push_wave},
    {front_hold_recover, sizeof front_hold_recover}, {call_size, sizeof call_size},
    {call_row, sizeof call_row},                 {start_dash_ordered, sizeof start_dash_ordered},
    {start_dash_forbidden, sizeof start_dash_forbidden}, {start_dash_on, sizeof start_dash_on},
    {start_dash_trance, sizeof start_dash_trance}, {&start_pack_pace, sizeof start_pack_pace},
    {univ_finish_order, sizeof univ_finish_order}, {univ_team_sort_keys, sizeof univ_team_sort_keys},
};

struct snapshot {
  std::vector<char> runners, teams, eikyou, eikyou2, order, keys, leaders, newyear;
  // The draw taken after a race. With the same seed, equal values show both runs used the same
  // number of draws.
  int next_draw = 0;
  void take() {
    auto grab = [](std::vector<char>& v, const void* p, size_t n) {
      v.resize(n);
      std::memcpy(v.data(), p, n);
    };
    newyear.clear();
    for (const newyear_tables& t : kNewYear)
      newyear.insert(newyear.end(), static_cast<const char*>(t.p), static_cast<const char*>(t.p) + t.n);
    grab(runners, senshu_univ_table, sizeof senshu_univ_table);
    grab(teams, univ_table, sizeof univ_table);
    grab(eikyou, eikyou_table, sizeof eikyou_table);
    grab(eikyou2, eikyou2_table, sizeof eikyou2_table);
    // order, keys and leaders are taken for comparison only; restore does not write them back.
    grab(order, univ_row_order, sizeof univ_row_order);
    grab(keys, univ_sort_keys, sizeof univ_sort_keys);
    grab(leaders, pack_leader_ids, sizeof pack_leader_ids);
  }
  void restore() const {
    std::memcpy(senshu_univ_table, runners.data(), runners.size());
    std::memcpy(univ_table, teams.data(), teams.size());
    std::memcpy(eikyou_table, eikyou.data(), eikyou.size());
    std::memcpy(eikyou2_table, eikyou2.data(), eikyou2.size());
    size_t at = 0;
    for (const newyear_tables& t : kNewYear) {
      // The pointers are stored as const void*, but the tables are writable globals, hence the
      // const_cast.
      std::memcpy(const_cast<void*>(t.p), newyear.data() + at, t.n);
      at += t.n;
    }
  }
};

// Scripted page decisions of the player's university: calls on the even
// stages, a push that fires from the second place down on stages 3, 5, 10, a
// hold that fires above the last place on stages 4, 5, 9 (both on stage 5: the
// push acts), and the start dash ordered.
bool scripted_pages(int page) {
  // The script works on stage indices: calls go to odd indices (the even stages counting from 1).
  // Pushes are set on indices 2, 4 and 9, to fire from second place down within 999 s. Holds are
  // set on indices 3, 4 and 8, to fire above place index 19.
  const int u = player_univ;
  if (page == EKIDEN01_CALL_PAGE)
    for (int s = 1; s < race_stage_count; ++s) call_request[u][s] = s % 2;
  if (page == EKIDEN01_ORDERS_PAGE) {
    for (int s : {2, 4, 9}) {
      front_push_order[u][s] = 1;
      front_push_place[u][s] = 0, front_push_place_worse[u][s] = 1;
      front_push_gap_larger[u][s] = 0, front_push_gap_sec[u][s] = 999;
    }
    for (int s : {3, 4, 8}) {
      front_hold_order[u][s] = 1;
      front_hold_place[u][s] = 19, front_hold_place_worse[u][s] = 0;
      front_hold_gap_larger[u][s] = 0, front_hold_gap_sec[u][s] = 999;
    }
  }
  if (page == EKIDEN01_START_DASH_PAGE) {
    start_dash_ordered[u] = 1;
    start_dash_forbidden[u] = 0;
    // This overrides the temper draw made just before the page in ref_newyear_effects.
    start_dash_on[u] = 1;
  }
  return true;
}

// The player's university in the New-Year field, coached, not on holiday, pages scripted.
void script_newyear_player(const univ_relay_desc& d) {
  // Takes the first university whose flag for this relay is 1, read through the member pointer
  // d.flag. If none has it, player_univ stays -1.
  player_univ = -1;
  for (int u = 0; u < UNIV_COUNT && player_univ < 0; ++u)
    if (univ_table[u].*d.flag == 1) player_univ = u;
  // These two settings make the pages condition in ref_newyear_prerace true. Both runs then call
  // the script through ekiden01_page_decider.
  vacation_active = 0;
  game_flags[GF_NO_UNIV_COACHING] = 0;
  stage_instruction_defaults_fill();
  ekiden01_page_decider = scripted_pages;
}

class RelayEngine : public ::testing::Test {
 protected:
  void SetUp() override { relay_kit_start(); }
  void TearDown() override { relay_kit_stop(); }
  relay_game_dir dir;
};

struct engine_case {
  const char* stem;
  uint64_t seed;
  // -1 keeps the weather or wind class that the seeded world gave.
  int weather, wind;  // -1: as the seed gives
  bool scripted;      // New Year: the player's pages give calls, orders and the dash
};

TEST_F(RelayEngine, FastRowsGiveTheSameBytesAndDrawsAsThePlainAlgorithm) {
  const engine_case cases[] = {
      {"ekiden10", 1, -1, -1}, {"ekiden10", 2, 3, 0}, {"ekiden11", 3, -1, -1},
      {"ekiden11", 4, 2, 3},   {"ekiden01", 5, 4, 4}, {"ekiden01", 6, 1, 1, true},
      {"ekiden01", 7, -1, -1, true},
  };
  auto whole = std::make_unique<snapshot>();
  auto fast = std::make_unique<snapshot>();
  auto plain = std::make_unique<snapshot>();
  for (const engine_case& c : cases) {
    SCOPED_TRACE(std::string(c.stem) + " seed " + std::to_string(c.seed));
    const univ_relay_desc& d = relay_by_stem(c.stem);
    // The world is built, the weather fixed, the course loaded and the entries placed.
    // vacation_active = 1 keeps the pages off unless the script turns them back on.
    build_relay_world(c.seed);
    if (c.weather >= 0) weather_class = c.weather;
    if (c.wind >= 0) wind_class = c.wind;
    ASSERT_TRUE(load_course_relay(d));
    place_all_entries(d);
    vacation_active = 1;
    if (c.scripted) script_newyear_player(d);
    // Taken after all setup, so both runs start from the same bytes.
    whole->take();

    // The same seed before each run; one more draw after each race shows whether both consumed the
    // same draws.
    rand_seed(static_cast<uint32_t>(c.seed));
    relay_compute_all(d);
    fast->take();
    fast->next_draw = rand_upto(1 << 30);

    // Puts the pre-race state back before the plain run.
    whole->restore();
    rand_seed(static_cast<uint32_t>(c.seed));
    ref_compute_all(d);
    plain->take();
    plain->next_draw = rand_upto(1 << 30);

    EXPECT_EQ(fast->next_draw, plain->next_draw) << "the draws differ";
    EXPECT_TRUE(fast->runners == plain->runners) << "runner records differ";
    EXPECT_TRUE(fast->teams == plain->teams) << "university records differ";
    EXPECT_TRUE(fast->eikyou == plain->eikyou) << "time-loss records differ";
    EXPECT_TRUE(fast->eikyou2 == plain->eikyou2);
    EXPECT_TRUE(fast->order == plain->order);
    EXPECT_TRUE(fast->keys == plain->keys);
    EXPECT_TRUE(fast->leaders == plain->leaders);
    EXPECT_TRUE(fast->newyear == plain->newyear) << "New-Year tables differ";
    if (c.scripted) {
      // the script's orders really acted: a push fired, the dash ran
      int fired = 0, held = 0;
      // held counts only stages where the hold acted, that is, where it fired and the push did
      // not.
      for (int s = 1; s < race_stage_count; ++s) {
        fired += front_push_fired[player_univ][s];
        held += front_hold_fired[player_univ][s] && !front_push_fired[player_univ][s];
      }
      EXPECT_GT(fired, 0);
      EXPECT_GT(held, 0);
      EXPECT_EQ(start_dash_on[player_univ], 1);
      // The dash subtracts its gain from the first-stage runner's front_push on each of rows 1..5,
      // so a dash that ran leaves it below -1.
      EXPECT_LT(eikyou_table[stage_entrant[player_univ][0]].front_push, -1.0);
    }
    // The real pages are put back after every case, so no later case or test runs the script.
    ekiden01_page_decider = ekiden01_real_pages;
    // the race really ran: every team in it has a positive total
    for (int u = 0; u < UNIV_COUNT; ++u)
      if (univ_table[u].*d.flag == 1) {
        EXPECT_GT(univ_table[u].race_total, 1000.0);
      }
  }
}

// A one-stage world of identical runners of `teams` universities (three unless given).
void tiny_world(int stage_index, int rows, int teams = 3) {
  // Every runner is taken out of the race, then the first runner of each of `teams` universities
  // is entered on stage_index. All stages up to it get `rows` flat rows.
  build_relay_world(11);
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].in_ekiden11 = u < teams;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) relay_set_entry(senshu_univ_table[i], URACE_EKIDEN11, NOT_RUN);
  race_stage_count = stage_index + 1;
  for (int k = 0; k <= stage_index; ++k) {
    course_rows[k] = rows;
    for (int r = 0; r < rows; ++r) course_elevation[k][r] = 0.0;
  }
  weather_class = 0;
  wind_class = 0;
  for (int u = 0; u < teams; ++u) {
    senshu_univ_rec& s = senshu_univ_table[u * SENSHU_PER_UNIV];
    s.grade = 1;
    s.curve_a = 6e-7;
    s.curve_b = 0.16;
    s.injured = 0;
    s.fatigue = 0;
    s.condition = 100;
    // With temper 0, every rand_upto(B) < temper draw fails, which also rules out step 9; step
    // 11's gain draw is rand_upto(0).
    s.temper = 0;  // no break-away draws succeed
    // Charisma 10, 50, 90: the highest university in a pack leads it.
    s.charisma = 10 + 40 * u;
    s.spurt = 50;
    for (int y = 0; y < 4; ++y) s.race_history[URACE_EKIDEN11].stage_or_entry[y] = NOT_RUN;
    relay_set_entry(s, URACE_EKIDEN11, stage_index);
    // With target place 20, the early positions never satisfy target_place < i, so steps 9 and 11
    // never act in these small fields.
    univ_table[u].target_place = 20;
  }
}

TEST_F(RelayEngine, FlatRowOfAFitRunnerInAPackIsTheStageSpeed) {
  tiny_world(0, 100);
  relay_race_setup(relay_ekiden11);
  relay_stage_setup(relay_ekiden11, 0);
  relay_row(relay_ekiden11, 0, 0);
  // All three keys are equal on the first row, so the runners form one pack led by runner 2, whose
  // own time step 10 leaves untouched.
  const senshu_univ_rec& s = senshu_univ_table[2 * SENSHU_PER_UNIV];  // the pack's leader
  ASSERT_EQ(s.pack_leader, 1);
  EXPECT_DOUBLE_EQ(s.stage_times[0][0], 100.0 / s.base_speed);
  // the slope thresholds count as flat
  for (double slope : {0.0000001, -0.0000001}) {
    course_elevation[0][1] = slope;
    relay_row(relay_ekiden11, 0, 1);
    EXPECT_DOUBLE_EQ(s.stage_times[0][1], 100.0 / s.base_speed) << slope;
  }
}

TEST_F(RelayEngine, PacksFormFromTheHeadsKeyWithinTheWindow) {
  struct pack_case {
    int stage;             // 0: stage 1 (window 7 s), 1: a later stage (3 s)
    int expected_pack[3];  // pack number of the runners with keys +0, +2, +4
    int expected_leader;   // runner index (highest charisma of the pack)
  } cases[] = {{1, {1, 1, 0}, 1}, {0, {1, 1, 1}, 2}};
  for (const pack_case& c : cases) {
    SCOPED_TRACE(c.stage);
    tiny_world(c.stage, 100);
    relay_race_setup(relay_ekiden11);
    for (int u = 0; u < 3; ++u) univ_table[u].race_total = 1000.0 + 2.0 * u;
    relay_stage_setup(relay_ekiden11, c.stage);
    relay_row(relay_ekiden11, c.stage, 0);
    for (int u = 0; u < 3; ++u)
      EXPECT_EQ(senshu_univ_table[u * SENSHU_PER_UNIV].pack_states[0][0], c.expected_pack[u]) << u;
    EXPECT_EQ(pack_leader_ids[1], c.expected_leader * SENSHU_PER_UNIV);
    // the members end the row 0.01 s, 0.02 s ... behind their leader
    const int leader = c.expected_leader * SENSHU_PER_UNIV;
    const double lead_end = 1000.0 + 2.0 * c.expected_leader + senshu_univ_table[leader].stage_times[0][0];
    // The members after the leader in row order are placed 0.01 s, 0.02 s ... behind its end key.
    double c_next = 0.01;
    for (int u = 0; u < 3; ++u) {
      if (c.expected_pack[u] == 0 || u == c.expected_leader) continue;
      EXPECT_NEAR(univ_table[u].race_total, lead_end + c_next, 1e-9) << u;
      c_next += 0.01;
    }
  }
}

// Twenty runners whose keys tie in two groups (their universities' totals 0
// and 1 s, equal row times): the row order takes each group in ascending id.
TEST_F(RelayEngine, RowOrderKeepsIdOrderOnEqualKeys) {
  tiny_world(0, 100, 20);
  relay_race_setup(relay_ekiden11);
  // Even universities total 0 and odd ones 1, with equal row times. The stable sort gives the
  // evens in ascending id, then the odds.
  for (int u = 0; u < 20; ++u) univ_table[u].race_total = u % 2;
  relay_stage_setup(relay_ekiden11, 0);
  relay_row(relay_ekiden11, 0, 0);
  std::vector<int32_t> want;
  for (int odd : {0, 1})
    for (int u = odd; u < 20; u += 2) want.push_back(u * SENSHU_PER_UNIV);
  EXPECT_EQ(std::vector<int32_t>(univ_row_order, univ_row_order + 20), want);
  EXPECT_EQ(univ_sort_keys[0], univ_sort_keys[9]);  // the ties are real
  EXPECT_EQ(univ_sort_keys[10], univ_sort_keys[19]);
  EXPECT_LT(univ_sort_keys[9], univ_sort_keys[10]);
}

TEST_F(RelayEngine, SpurtNeverMakesARowShorterThanOneSecond) {
  // With 4 rows, every row has r >= n-8 and none reaches row 150 or the fade window.
  tiny_world(0, 4);  // a stage of 8 rows or fewer is spurt from its first row
  for (int u = 0; u < 3; ++u) {
    senshu_univ_rec& s = senshu_univ_table[u * SENSHU_PER_UNIV];
    s.spurt = 99;
    s.curve_a = 1e-9;
    s.curve_b = -0.1;  // about 2 s a row before the spurt
  }
  relay_race_setup(relay_ekiden11);
  relay_stage_setup(relay_ekiden11, 0);
  // The rows are run in order, so each sees the pack and flag state the previous row left.
  for (int r = 0; r < 4; ++r) relay_row(relay_ekiden11, 0, r);
  for (int r = 0; r < 4; ++r) {
    const senshu_univ_rec& s = senshu_univ_table[0];
    EXPECT_GE(s.stage_times[0][r], 1.0 - 1e-12) << r;
    EXPECT_LT(s.stage_times[0][r], 1.1) << r;
  }
}


// ---------------- row times worked out by hand -------------------------------------

// One runner alone on stage 1 of 200 rows at 5 m/s: a flat row takes 20 s.
// Each case sets the terms it needs on top of a neutral runner (grade 1, fit,
// in top condition, solo 100, tenacity 99, spurt 0, no pack) in calm, mild
// weather; the expected times come from the formulas, worked out apart.
senshu_univ_rec& lone() { return senshu_univ_table[0]; }

// edit runs after both setups and after base_speed is set to 5, just before the single row is
// computed.
struct hand_row {
  const char* what;
  int row;
  double expected;
  void (*edit)(senshu_univ_rec& s);
};

TEST_F(RelayEngine, RowTimesWorkedOutByHand) {
  const hand_row rows[] = {
      {"flat", 0, 20.0, [](senshu_univ_rec&) {}},
      // slope: 0.044 - uphill x 0.00017 x 0.65 a percent up; 0.00965 + downhill x 0.00018 x 0.58 down
      {"1 % up, uphill 99", 0, 20.68381734327742,
       [](senshu_univ_rec& s) { s.uphill = 99, course_elevation[0][0] = 0.01; }},
      {"2 % up, uphill 1", 0, 21.9245117137185, [](senshu_univ_rec& s) { s.uphill = 1, course_elevation[0][0] = 0.02; }},
      {"1 % down, downhill 50", 0, 19.706957541359976,
       [](senshu_univ_rec& s) { s.downhill = 50, course_elevation[0][0] = -0.01; }},
      {"3 % down, downhill 0", 0, 19.437290441712424,
       [](senshu_univ_rec& s) { s.downhill = 0, course_elevation[0][0] = -0.03; }},
      // factor terms, fractions of the row time
      {"injured", 0, 24.0, [](senshu_univ_rec& s) { s.injured = 1; }},
      {"fatigue 50, factors 2/4", 0, 20.15,
       [](senshu_univ_rec& s) { s.fatigue = 50, bl_settei[BL_FATIGUE_A] = 2, bl_settei[BL_FATIGUE_B] = 4; }},
      {"condition 80", 0, 20.12, [](senshu_univ_rec& s) { s.condition = 80; }},
      {"wind 1, resistance 0", 0, 20.1, [](senshu_univ_rec& s) { wind_class = 1, s.wind_res = 0; }},
      {"wind 2, resistance 50", 0, 20.25, [](senshu_univ_rec& s) { wind_class = 2, s.wind_res = 50; }},
      {"wind 3, resistance 40", 0, 20.66, [](senshu_univ_rec& s) { wind_class = 3, s.wind_res = 40; }},
      {"wind 4, resistance 100", 0, 20.6, [](senshu_univ_rec& s) { wind_class = 4, s.wind_res = 100; }},
      {"heat 1, resistance 0", 0, 20.1, [](senshu_univ_rec& s) { weather_class = 1, s.heat_res = 0; }},
      {"heat 2, resistance 20", 0, 20.34, [](senshu_univ_rec& s) { weather_class = 2, s.heat_res = 20; }},
      {"heat 3, resistance 90", 0, 20.36, [](senshu_univ_rec& s) { weather_class = 3, s.heat_res = 90; }},
      // cold: 極寒 above 700 m (rows of 8 % before: 704 m at row 88, 696 m at row 87)
      {"cold above 700 m", 88, 20.6,
       [](senshu_univ_rec& s) {
         // 88 rows of 8 % before row 88 give 100*7.04 = 704.
         weather_class = 4, s.cold_res = 40, s.heat_res = 0;
         for (int r = 0; r < 88; ++r) course_elevation[0][r] = 0.08;
       }},
      {"cold below 700 m", 87, 20.0,
       [](senshu_univ_rec& s) {
         weather_class = 4, s.cold_res = 40, s.heat_res = 0;
         for (int r = 0; r < 87; ++r) course_elevation[0][r] = 0.08;
       }},
      // experience: -0.001 a year run, -0.002 more on the same stage
      {"4th year: stage 1, stage 3, not run", 0, 19.92,
       [](senshu_univ_rec& s) {
         s.grade = 4;
         // Only year 0 was on stage 0, so this case gets three years' -0.001 less the NOT_RUN one,
         // plus a single -0.002.
         const int32_t years[3] = {0, 2, NOT_RUN};
         for (int y = 0; y < 3; ++y) s.race_history[URACE_EKIDEN11].stage_or_entry[y] = years[y];
       }},
      {"4th year: stage 1 three times", 0, 19.82,
       [](senshu_univ_rec& s) {
         s.grade = 4;
         for (int y = 0; y < 3; ++y) s.race_history[URACE_EKIDEN11].stage_or_entry[y] = 0;
       }},
      // alone from row 2 on
      {"alone on row 2, solo 40", 2, 20.36, [](senshu_univ_rec& s) { s.solo = 40; }},
      {"alone on row 1, solo 40", 1, 20.0, [](senshu_univ_rec& s) { s.solo = 40; }},
      {"in a pack on row 5, solo 40", 5, 20.0, [](senshu_univ_rec& s) { s.solo = 40, s.pack_id = 3; }},
      // fade repayment after two thirds (row 133 of 200) until 8 rows before the end
      {"fade debt 30 on row 140", 140, 20.576923076923077, [](senshu_univ_rec& s) { s.fade_debt = 30; }},
      {"fade debt 300 on row 180: at most 5", 180, 25.0, [](senshu_univ_rec& s) { s.fade_debt = 300; }},
      {"fade debt on row 133", 133, 20.0, [](senshu_univ_rec& s) { s.fade_debt = 30; }},
      {"fade debt 0.999", 140, 20.0, [](senshu_univ_rec& s) { s.fade_debt = 0.999; }},
      // tenacity from row 150, spurt over the last 8 rows
      {"tenacity 50 on row 150", 150, 21.5, [](senshu_univ_rec& s) { s.tenacity = 50; }},
      {"tenacity 50 on row 149", 149, 20.0, [](senshu_univ_rec& s) { s.tenacity = 50; }},
      {"tenacity 1 on row 191", 191, 23.0, [](senshu_univ_rec& s) { s.tenacity = 1; }},
      {"spurt 49 on row 192", 192, 18.0, [](senshu_univ_rec& s) { s.spurt = 49, s.tenacity = 1; }},
      {"spurt never below 1 s", 199, 1.0, [](senshu_univ_rec& s) { s.spurt = 98, s.base_speed = 100.0; }},
      // every term at once on row 150
      {"all terms", 150, 26.613357801975212,
       [](senshu_univ_rec& s) {
         // Row 150 lies inside the fade window (134..191), so the debt of 10 is repaid at 10/42,
         // on top of the slope, injury, fatigue, wind, experience, solo and tenacity terms.
         course_elevation[0][150] = 0.01;
         s.uphill = 50;
         s.injured = 1;
         s.fatigue = 40;
         wind_class = 2, s.wind_res = 0;
         s.grade = 2;
         s.race_history[URACE_EKIDEN11].stage_or_entry[0] = 0;
         s.solo = 70;
         s.fade_debt = 10;
         s.tenacity = 80;
       }},
  };
  // The first four bl_settei entries are saved here and written back after the loop, so the factor
  // settings do not leak into other tests.
  int32_t kept_settings[4];
  std::memcpy(kept_settings, bl_settei, sizeof kept_settings);
  for (const hand_row& c : rows) {
    SCOPED_TRACE(c.what);
    tiny_world(0, 200);
    // Taking the other two runners out leaves runner 0 alone: it has no pack, so the solo term
    // applies from row 2 on.
    for (int u = 1; u < 3; ++u) relay_set_entry(senshu_univ_table[u * SENSHU_PER_UNIV], URACE_EKIDEN11, NOT_RUN);
    // All four factor settings are set to 1, so fatigue and condition use their bare rates unless
    // a case changes them.
    for (int slot : {BL_FATIGUE_A, BL_FATIGUE_B, BL_CONDITION_A, BL_CONDITION_B}) bl_settei[slot] = 1;
    senshu_univ_rec& s = lone();
    s.solo = 100;
    s.tenacity = 99;
    s.spurt = 0;
    // Cold resistance 100 makes the cold term (100-100)*0.0005 zero.
    s.wind_res = s.heat_res = s.cold_res = 100;
    relay_race_setup(relay_ekiden11);
    relay_stage_setup(relay_ekiden11, 0);
    s.base_speed = 5.0;
    c.edit(s);
    // A single row is run directly at c.row, so the debt, pack or grade that edit set is used as
    // it stands.
    relay_row(relay_ekiden11, 0, c.row);
    // stage_times is indexed by grade-1, so the cases that raise the grade are read from their own
    // year.
    EXPECT_NEAR(s.stage_times[s.grade - 1][c.row], c.expected, 1e-9);
  }
  std::memcpy(bl_settei, kept_settings, sizeof kept_settings);
}

}  // namespace
