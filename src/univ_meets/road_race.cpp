// The road races: the course, the 100 m rows, the stage results, the
// qualifier's team results, the files and chronicles, and the pages after the race.
#include "univ_meets/road_race.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "race/race.h"
#include "race/row_core.h"
#include "univ_meets/meets.h"
#include "world/world.h"

// Qualifier race: team scoring, exactly twelve entrants for each university in the race, the star
// banner, and no fame file. Its result line ends with the team's place.
const univ_road_desc road_yosen01 = {
    .stem = "yosen01",
    .kind = URACE_YOSEN01,
    .team_scoring = 1,
    .team_size = 12,
    .compact_slots = 360,
    .stars = 1,
    .result_line = "正月駅伝予選 %d位 %3d分%02d秒 (%s %s) チームは%d位",
    .heading = "大学 正月駅伝予選  (%s %s)",
    .fame_path = nullptr,
    .fame_fail = nullptr,
};
// Student half: no team scoring and no team size. A fame table must be read from its file before
// the race runs, or the race is skipped with fame_fail.
const univ_road_desc road_half03 = {
    .stem = "half03",
    .kind = URACE_HALF03,
    .team_scoring = 0,
    .team_size = 0,
    .compact_slots = -1,
    .stars = 0,
    .result_line = "学生ハーフ %d位 %3d分%02d秒 (%s %s)",
    .heading = "大学 学生ハーフ  (%s %s)",
    .fame_path = "data/meisei/half03.txt",
    .fame_fail = "data/meisei/half03.txtの読み込みに失敗",
};

namespace {

// In each row, only the first ten runners of a university in the row order add to its total.
constexpr int QUALIFIER_SCORERS = 10;  // the runners of a university who count in a row
// The first ten universities of the finish order reach the relay; seeded universities are added to
// them.
constexpr int QUALIFIERS = 10;         // universities of the qualifier that reach the relay
// Added to the fatigue of each entrant after the race, once the race file has been written.
constexpr int ROAD_FATIGUE = 25;

// The runners of the stage being run (ascending id) and the others.
int32_t g_run[SENSHU_UNIV_COUNT];
int32_t g_rest[SENSHU_UNIV_COUNT];
// g_state points at g_run and g_rest; univ_stage_setup fills both lists and their counts at the
// start of each stage.
relay_row_state g_state = {g_run, 0, g_rest, 0, nullptr, 0.0, 0, 0};

// The per-row logs of the stage's runners (by their place in g_run), kept
// together while the stage runs and copied into the records after its last
// row: the rows of one runner then lie side by side.
struct stage_logs {
  double wind[MAX_ROWS], heat[MAX_ROWS], cold[MAX_ROWS], time[MAX_ROWS];
  int32_t pack[MAX_ROWS], breakaway[MAX_ROWS], dropped[MAX_ROWS];
};
// Indexed by place in g_run, not by runner id, so the logs belong to the current stage only.
stage_logs g_logs[SENSHU_UNIV_COUNT];

// The fields the rows read and write of each runner of the stage (by place in
// g_run), kept together while the stage runs: every pass over the order then
// touches one small record, not one page of the runner table per runner.
struct road_runner {
  double base_speed, row_time, stage_elapsed, fade_debt, time;
  int32_t pack_id, breakaway, dropped, breakaway_row, dropped_row, pack_leader;
  int32_t condition, fatigue, injured, wind_res, heat_res, cold_res, uphill, downhill, solo, tenacity, spurt, temper,
      charisma, univ_id, id;
};
// Indexed like g_logs; the id field leads back to the runner table.
road_runner g_rr[SENSHU_UNIV_COUNT];
// Pack numbers are a head's position in the order plus one, so they run from 1 up to the runner
// count; slot 0 is unused.
int32_t g_leader[SENSHU_UNIV_COUNT + 1];  // by pack number: the leader's place in g_run, -1 none

// Fills g_rr in the member order of road_runner, so the two lists must stay in step. It must run
// after univ_stage_setup has filled g_run.
void load_stage_runners(int kind) {
  for (int j = 0; j < g_state.run_count; ++j) {
    const senshu_univ_rec& s = senshu_univ_table[g_run[j]];
    g_rr[j] = {s.base_speed, s.row_time, s.stage_elapsed, s.fade_debt, s.race_history[kind].time[s.grade - 1],
               s.pack_id, s.breakaway, s.dropped, s.breakaway_row, s.dropped_row, s.pack_leader,
               s.condition, s.fatigue, s.injured, s.wind_res, s.heat_res, s.cold_res, s.uphill, s.downhill, s.solo,
               s.tenacity, s.spurt, s.temper, s.charisma, s.univ_id, g_run[j]};
  }
}

// Writes back only the fields the rows change; the runner's qualities were only read.
void store_stage_runners(int kind) {
  for (int j = 0; j < g_state.run_count; ++j) {
    const road_runner& c = g_rr[j];
    senshu_univ_rec& s = senshu_univ_table[c.id];
    s.row_time = c.row_time;
    s.stage_elapsed = c.stage_elapsed;
    s.fade_debt = c.fade_debt;
    s.race_history[kind].time[s.grade - 1] = c.time;
    s.pack_id = c.pack_id;
    s.breakaway = c.breakaway;
    s.dropped = c.dropped;
    s.breakaway_row = c.breakaway_row;
    s.dropped_row = c.dropped_row;
    s.pack_leader = c.pack_leader;
  }
}

// Copies the first `rows` entries of each runner's logs into his per-grade arrays. This must
// happen before the next stage refills g_run, because the logs are indexed by place.
void flush_stage_logs(int rows) {
  const size_t nd = sizeof(double) * rows, ni = sizeof(int32_t) * rows;
  for (int j = 0; j < g_state.run_count; ++j) {
    senshu_univ_rec& s = senshu_univ_table[g_run[j]];
    const stage_logs& l = g_logs[j];
    const int y = s.grade - 1;
    std::memcpy(s.wind_terms[y], l.wind, nd);
    std::memcpy(s.heat_terms[y], l.heat, nd);
    std::memcpy(s.cold_terms[y], l.cold, nd);
    std::memcpy(s.stage_times[y], l.time, nd);
    std::memcpy(s.pack_states[y], l.pack, ni);
    std::memcpy(s.breakaway_states[y], l.breakaway, ni);
    std::memcpy(s.dropped_states[y], l.dropped, ni);
  }
}


// The runner's own time over row r of stage k (terms in their fixed order);
// the weather terms go to weather_terms[0..2].
template <class Runner>
void own_row_time(Runner& s, int k, int r, double altitude, double* weather_terms) {
  // Base time over 100 m. On the flat, with v = 5 m/s, it is 20 s. On a rise of g = 0.01 with
  // uphill 0 the speed factor is 0.956, so t is about 20.92 s. Slopes within 1e-7 of zero count as
  // flat.
  const int R = course_rows[k];
  using namespace relay_row_detail;
  const double v = s.base_speed;
  const double g = course_elevation[k][r];
  double t;
  if (g > 0.0000001)
    t = 100.0 / ((1.0 - (0.044 - s.uphill * 0.00017 * 0.65) * g / 0.01) * v);
  else if (g < -0.0000001)
    t = 100.0 / ((1.0 + (0.00965 + s.downhill * 0.00018 * 0.58) * (-g / 0.01)) * v);
  else
    t = 100.0 / v;
  // S is the relative slowdown: condition below 100, fatigue, and a flat 20% when injured. The
  // weather terms are added to it below.
  double S = (100 - s.condition) * 0.0003 * bl_settei[BL_CONDITION_A] / factor_divisor(bl_settei[BL_CONDITION_B]) +
             s.fatigue * 0.0003 * bl_settei[BL_FATIGUE_A] / factor_divisor(bl_settei[BL_FATIGUE_B]) +
             (s.injured == 1 ? 0.2 : 0.0);
  const double wind = wind_coefficient(wind_class, s.wind_res);
  const double heat = heat_coefficient(weather_class, s.heat_res);
  // The cold term applies only under weather class 4, and only once the altitude before this row
  // exceeds 7.
  const double cold = (weather_class == 4 && 100.0 * altitude > 700.0) ? (100 - s.cold_res) * 0.0005 : 0.0;
  S += wind;
  S += heat;
  S += cold;
  weather_terms[0] = wind;
  weather_terms[1] = heat;
  weather_terms[2] = cold;
  // The row time is the base time scaled by 1 + S.
  double row = t + t * S;
  // From row 2, a runner outside any pack loses (100 - solo) * 0.03%: solo 50 costs 1.5%.
  if (r >= 2 && s.pack_id == 0) row += (100 - s.solo) * 0.0003 * row;
  const int T = static_cast<int>(2 * R / 3.0);
  // A runner running alone repays fade debt in the last third, before the final eight rows, once
  // it reaches about 1 s. Each row takes the debt divided by the rows left before the final eight,
  // at most 5 s. For example, R = 210, r = 150, a 12 s debt: 12 / 52 adds 0.23 s.
  if (r >= 2 && T < r && r < R - 8 && s.pack_id == 0 && s.fade_debt > 0.999) {
    const double x = std::min(5.0, s.fade_debt / (R - r - 8));
    row += x;
    s.fade_debt -= x;
  }
  // From row 150 to the final eight rows, each point of tenacity below 99 costs about 0.0306 s:
  // tenacity 50 adds 1.5 s.
  if (150 <= r && r < R - 8) row += (99 - s.tenacity) * 0.030612244897959183;
  if (r >= R - 8) {
    double b = s.spurt * (spurt_step_factor() / 98);
    // The spurt may cut the row to no less than 1 s.
    if (-b > row - 1) b = -(row - 1);
    row += b;
  }
  s.row_time = row;
}

}  // namespace

// Works on the runner table directly and stores the weather terms at row r of his grade's arrays.
// The grade must be 1..4.
void road_race_own_row_time(senshu_univ_rec& s, int k, int r, double altitude) {
  double terms[3];
  own_row_time(s, k, r, altitude, terms);
  const int y = s.grade - 1;
  s.wind_terms[y][r] = terms[0];
  s.heat_terms[y][r] = terms[1];
  s.cold_terms[y][r] = terms[2];
}

// ---- course -----------------------------------------------------------------------------

bool road_course_load(const char* stem) {
  // The doubled percent signs survive snprintf as "%02d", so the loader can still put in the stage
  // number.
  char count_fail[96], slope_fail[96], echo_fail[96];  // the whole paths: which race's course
  std::snprintf(count_fail, sizeof count_fail, "data/kukansuu/%s/kukansuu.txtの読み込みに失敗", stem);
  std::snprintf(slope_fail, sizeof slope_fail, "data/hyoukousa/%s/%%02d.txtの読み込みに失敗", stem);
  std::snprintf(echo_fail, sizeof echo_fail, "data/hyoukousa/%s/test%%02d.txtの書き込みに失敗", stem);
  if (!load_course(stem, count_fail, slope_fail, echo_fail)) return false;
  // Stage 0 is where the entrants run, so a course must have at least one stage.
  if (race_stage_count >= 1) return true;
  // the entrants run stage 0: a course without one cannot be run
  char msg[128];
  std::snprintf(msg, sizeof msg, "data/kukansuu/%s/kukansuu.txtの区間数が不正です(%d)", stem, race_stage_count);
  relay_message_and_skip(msg);
  return false;
}

// ---- the computation ----------------------------------------------------------------------

void road_race_team_setup(const univ_road_desc& d) {
  // Qualifier only. A university outside the race gets NO_RACE_TIME_F as its total, and every
  // university's row times are cleared before stage 0.
  if (!d.team_scoring) return;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    t.race_total = t.in_yosen01 == 1 ? 0.0 : NO_RACE_TIME_F;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) t.row_times[k][r] = NO_RACE_TIME_F;
  }
}

void road_race_stage_setup(const univ_road_desc& d, int k) {
  // Break-away, drop and leader flags of every runner, and the row state, are reset only before
  // the first stage. Later stages carry them over.
  if (k == 0) {
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& s = senshu_univ_table[i];
      s.breakaway = s.dropped = s.pack_leader = 0;
    }
    relay_row_state_reset(g_state);
  }
  univ_stage_setup(d.kind, k, g_state);
  load_stage_runners(d.kind);
}

void road_race_row(const univ_road_desc& d, int k, int r) {
  using namespace relay_row_detail;
  const int R = course_rows[k];
  const int P = g_state.run_count;
  // Taken before altitude_advance at the end of the row, so it is the altitude before row r.
  const double altitude = altitude_sum_before(g_state, k, r);
  // Runners outside this stage get the not-running key once, at the stage's first row.
  if (r == 0)
    for (int j = 0; j < g_state.rest_count; ++j) {
      senshu_univ_rec& s = senshu_univ_table[g_rest[j]];
      s.row_time = NOT_RUNNING_KEY;
      s.pack_id = 0;
      s.pack_leader = 0;
      s.stage_elapsed = NOT_RUNNING_KEY;
    }

  // Every stage runner's own time is computed from his state after the previous row.
  for (int j = 0; j < P; ++j) {
    double terms[3];
    own_row_time(g_rr[j], k, r, altitude, terms);
    g_logs[j].wind[r] = terms[0];
    g_logs[j].heat[r] = terms[1];
    g_logs[j].cold[r] = terms[2];
  }

  // ---- order: the runners of the stage (places in g_run), then the others ----
  // Ascending key, equal keys by place (= by id): a total order, so sorting the
  // last row's order, which changes little from row to row, by insertion gives
  // the stable sort of the ids.
  static int32_t order[SENSHU_UNIV_COUNT];
  static double key_of[SENSHU_UNIV_COUNT];
  // The key is the stage time so far plus this row's own time.
  for (int j = 0; j < P; ++j) key_of[j] = g_rr[j].stage_elapsed + g_rr[j].row_time;
  // The order is static: it carries over from the previous row. It restarts from place order at
  // each stage's first row.
  if (r == 0)
    for (int j = 0; j < P; ++j) order[j] = j;
  for (int i = 1; i < P; ++i) {
    const int32_t j = order[i];
    const double key = key_of[j];
    int q = i;
    // Equal keys fall back to place in g_run, which is ascending id, so no two runners compare
    // equal.
    while (q > 0 && (key_of[order[q - 1]] > key || (key_of[order[q - 1]] == key && order[q - 1] > j))) {
      order[q] = order[q - 1];
      --q;
    }
    order[q] = j;
  }
  // univ_row_order and univ_sort_keys hold the stage runners in order, then the others with the
  // not-running key.
  for (int i = 0; i < P; ++i) {
    univ_row_order[i] = g_rr[order[i]].id;
    univ_sort_keys[i] = key_of[order[i]];
  }
  for (int j = 0; j < g_state.rest_count; ++j) {
    univ_row_order[P + j] = g_rest[j];
    univ_sort_keys[P + j] = NOT_RUNNING_KEY;
  }

  for (int i = 0; i < P; ++i) {
    road_runner& s = g_rr[order[i]];
    // A break-away or drop ends once more than five rows have passed: a break-away at row 10
    // clears at row 16.
    if (s.breakaway == 1 && s.breakaway_row + 5 < r) s.breakaway = 0;
    if (s.dropped == 1 && s.dropped_row + 5 < r) s.dropped = 0;
    s.pack_id = 0;
  }

  // For R = 120: H = 60, T = 80, F = 100.
  const int H = static_cast<int>(R * 0.5);
  const int T = static_cast<int>(2 * R / 3.0);
  const int F = static_cast<int>(5 * R / 6.0);
  // ---- grouping ----
  if (r <= F) {
    // The window is 1.5 s in the first half, 0.5 s after two thirds, and 1 s between.
    const double w = r < H ? 1.5 : r > T ? 0.5 : 1.0;
    int head = -1, head_pos = 0;
    double h = 0.0;
    for (int i = 0; i < P; ++i) {
      road_runner& s = g_rr[order[i]];
      if (s.breakaway == 1 || s.dropped == 1) continue;
      const double x = univ_sort_keys[i];
      // The gap is measured from the pack's head, not the runner just ahead. With keys 100.0,
      // 100.8, 101.4 and 101.6 and a 1.5 s window, the first three form pack 1 and 101.6 starts a
      // new head. A head with no follower keeps pack 0.
      if (head >= 0 && x < h + w) {
        s.pack_id = head_pos;
        g_rr[head].pack_id = head_pos;
      } else {
        head = order[i];
        head_pos = i + 1;
        h = x;
      }
    }
  }
  // ---- leaders: the highest charisma, the first in the order on a tie ----
  for (int i = 0; i < P; ++i) g_rr[order[i]].pack_leader = 0;
  // Cleared for every possible pack number, not just those formed this row.
  for (int m = 1; m <= SENSHU_UNIV_COUNT; ++m) pack_leader_ids[m] = -1;
  bool any_pack = false;
  for (int i = 0; i < P; ++i) {
    const int j = order[i];
    const int m = g_rr[j].pack_id;
    if (m <= 0) continue;
    // g_leader is reset only for rows that have a pack, and only for slots 1..P.
    if (!any_pack)
      for (int q = 1; q <= P; ++q) g_leader[q] = -1;
    any_pack = true;
    const int cur = g_leader[m];
    // The strict comparison keeps the first runner in the order on a tie. A pack whose members all
    // have charisma 0 or less gets no leader, and its members are then skipped by the steps below.
    if (g_rr[j].charisma > (cur < 0 ? 0 : g_rr[cur].charisma)) {
      g_leader[m] = j;
      pack_leader_ids[m] = g_rr[j].id;
    }
  }
  if (any_pack) {
    auto leader = [&](const road_runner& s) -> const road_runner* {
      const int l = s.pack_id > 0 ? g_leader[s.pack_id] : -1;
      return l >= 0 ? &g_rr[l] : nullptr;
    };
    for (int i = 0; i < P; ++i) {
      road_runner& s = g_rr[order[i]];
      if (s.pack_id > 0 && g_leader[s.pack_id] == order[i]) s.pack_leader = 1;
    }
    // ---- strain of following ----
    for (int i = 0; i < P; ++i) {
      road_runner& s = g_rr[order[i]];
      const road_runner* L = leader(s);
      if (!L) continue;
      // Following a faster leader (a positive gap) builds debt at muri_group_factor. Running
      // faster than the leader pays debt back at 0.8 per second, down to 0.
      const double dd = s.row_time - L->row_time;
      if (dd > 0) {
        s.fade_debt += dd * muri_group_factor;
      } else {
        s.fade_debt += dd * 0.8;
        if (s.fade_debt < 0) s.fade_debt = 0;
      }
    }
    // ---- break-away and drop draws (packs in number order = the order) ----
    const int N = r > F ? 0 : r < H ? 9999 : r > T ? 199 : 999;
    // Break-aways are drawn first. A runner who broke away has pack 0, so the drop pass skips him.
    // A leader is compared with himself and is never drawn in either pass.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < P; ++i) {
        road_runner& s = g_rr[order[i]];
        const road_runner* L = leader(s);
        if (!L) continue;
        if (pass == 0 && s.row_time < L->row_time && rand_upto(N) < s.temper) {
          s.pack_id = 0;
          s.breakaway = 1;
          s.breakaway_row = r;
        } else if (pass == 1 && s.row_time > L->row_time && rand_upto(N) < 100 - s.temper) {
          s.pack_id = 0;
          s.dropped = 1;
          s.dropped_row = r;
        }
      }
    // ---- pace: one hundredth of a second apart behind the leader ----
    int cur_m = 0, step = 1;
    double E = 0.0;
    for (int i = 0; i < P; ++i) {
      road_runner& s = g_rr[order[i]];
      const road_runner* L = leader(s);
      if (!L) continue;
      if (s.pack_id != cur_m) {
        cur_m = s.pack_id;
        E = L->row_time + L->stage_elapsed;
        step = 1;
      }
      if (s.pack_leader == 1 || s.breakaway == 1 || s.dropped == 1) continue;
      s.row_time = E + 0.01 * step - s.stage_elapsed;
      ++step;
    }
  }

  // ---- commit ----
  for (int j = 0; j < P; ++j) {
    road_runner& s = g_rr[j];
    stage_logs& l = g_logs[j];
    l.time[r] = s.row_time;
    s.stage_elapsed += s.row_time;
    s.time += s.row_time;
    l.pack[r] = s.pack_id;
    l.breakaway[r] = s.breakaway;
    l.dropped[r] = s.dropped;
  }
  altitude_advance(g_state, k, r);
  // After the stage's last row, the logs and the changed fields go back to the runner table.
  if (r == R - 1) {
    flush_stage_logs(R);
    store_stage_runners(d.kind);
  }

  // ---- the qualifier: each university's ten leading runners of the row (order before the pace) ----
  if (d.team_scoring) {
    int count[UNIV_COUNT] = {};
    double sum[UNIV_COUNT] = {};
    for (int i = 0; i < P; ++i) {
      const road_runner& s = g_rr[order[i]];
      const int u = s.univ_id;
      if (u < 0 || u >= UNIV_COUNT || univ_table[u].in_yosen01 != 1 || count[u] >= QUALIFIER_SCORERS) continue;
      univ_table[u].race_total += s.row_time;
      sum[u] += s.row_time;
      if (++count[u] == QUALIFIER_SCORERS) univ_table[u].row_times[k][r] = sum[u];
    }
  }
}

// Runners in the race are keyed by their race time and the others by NO_RACE_TIME_F. After
// ranking, the first n of univ_sort_ids get places 0..n-1. Both races feed the records of
// UTRACK_HALF.
void road_race_stage_results(const univ_road_desc& d, int) {
  static double keys[SENSHU_UNIV_COUNT];
  int n = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    keys[i] = s.running == 1 ? *relay_time_slot(s, d.kind) : NO_RACE_TIME_F;
    n += s.running == 1;
  }
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, univ_sort_ids, univ_sort_keys);
  for (int k = 0; k < n; ++k) *relay_place_slot(senshu_univ_table[univ_sort_ids[k]], d.kind) = k;
  univ_record_steps(UTRACK_HALF, univ_sort_ids, univ_sort_keys, n);
}

// The same sequence as the race routine, without the progress page.
void road_race_compute_all(const univ_road_desc& d) {
  road_race_team_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    road_race_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) road_race_row(d, k, r);
    road_race_stage_results(d, k);
  }
}

// Each runner must be either not entered, or entered in a stage of the course for a valid
// university. In the qualifier that university must also be in the race. With a team size, each
// university in the race must have exactly that many.
bool road_race_check_entries(const univ_road_desc& d, char* msg, int msg_size) {
  int count[UNIV_COUNT] = {};
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, d.kind);
    if (e == NOT_RUN) continue;
    const bool team_ok = s.univ_id >= 0 && s.univ_id < UNIV_COUNT && (!d.team_scoring || univ_table[s.univ_id].in_yosen01 == 1);
    if (e < 0 || e >= race_stage_count || !team_ok) {
      std::snprintf(msg, msg_size, "出場しない選手%sの出場登録が不正です", s.name);
      return false;
    }
    ++count[s.univ_id];
  }
  if (d.team_size > 0)
    for (int u = 0; u < UNIV_COUNT; ++u)
      if (univ_table[u].in_yosen01 == 1 && count[u] != d.team_size) {
        std::snprintf(msg, msg_size, "%s大学の出場選手が%d名登録されています", univ_table[u].name, count[u]);
        return false;
      }
  return true;
}

// ---- the race routine ---------------------------------------------------------------------

namespace {

// The student half's fame by place, read from its file; all zeros when the race has no fame file.
int32_t g_fame[UNIV_COUNT];

// Progress after a row; a held Escape ends the holiday (back on the news).
bool row_progress(int k, int r) {
  // Checked after every row, so Escape is honoured during the long computation.
  relay_holiday_escape(SCREEN_NEWS);
  char text[80];
  std::snprintf(text, sizeof text, "%d区の走路を準備中です…  %d", k + 1, r);
  return relay_progress_page(text);
}

// Returns false as soon as a progress page fails; nothing after it is computed or written then.
bool simulate(const univ_road_desc& d) {
  road_race_team_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    road_race_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) {
      road_race_row(d, k, r);
      if (!row_progress(k, r)) return false;
    }
    road_race_stage_results(d, k);
  }
  return true;
}

// History shift, ranking, newest places and totals of the qualifier.
void qualifier_ranking(const univ_road_desc& d) {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    race_place_history_entry& h = univ_table[u].race_place_history[d.kind];
    std::memmove(&h.place[1], &h.place[0], sizeof(int32_t) * (HISTORY_EDITIONS - 1));
    std::memmove(&h.total[1], &h.total[0], sizeof(double) * (HISTORY_EDITIONS - 1));
  }
  static double keys[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) keys[u] = univ_table[u].race_total;
  relay_rank_ids(UNIV_COUNT, keys, univ_finish_order, univ_team_sort_keys);
  for (int k = 0; k < UNIV_COUNT; ++k) {
    univ_rec& t = univ_table[univ_finish_order[k]];
    race_place_history_entry& h = t.race_place_history[d.kind];
    // A university outside the race gets NOT_RUN and no total, whatever its rank.
    h.place[0] = t.in_yosen01 == 1 ? k : NOT_RUN;
    h.total[0] = t.in_yosen01 == 1 ? t.race_total : NO_RACE_TIME_F;
  }
}

void qualification() {
  // The seeds are set after the top ten, so a seed outside the ten still reaches the relay.
  for (int k = 0; k < UNIV_COUNT; ++k) univ_table[univ_finish_order[k]].in_ekiden01 = k < QUALIFIERS ? 1 : 0;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].seed_ekiden01 == 1) univ_table[u].in_ekiden01 = 1;
}

// Entered in a stage that exists on the loaded course.
bool entrant(const univ_road_desc& d, const senshu_univ_rec& r) {
  const int32_t e = relay_entry(r, d.kind);
  return e >= 0 && e < race_stage_count;
}

bool runner_logs(const univ_road_desc& d) {
  return univ_runner_logs([&d](const senshu_univ_rec& r) { return relay_entry(r, d.kind) != NOT_RUN; },
                          log_banner(d.stars == 1), [&d](const senshu_univ_rec& rc) {
                            senshu_univ_rec& r = const_cast<senshu_univ_rec&>(rc);
                            const int32_t t = trunc_i32(*relay_time_slot(r, d.kind));
                            const int32_t place = *relay_place_slot(r, d.kind) + 1;
                            // The half's line has no team place; the qualifier adds the
                            // university's newest place plus one.
                            if (!d.team_scoring)
                              return relay_line(NENPYOU_TAG_CONTINUATION, d.result_line, place, t / 60, t % 60,
                                               weather_label(weather_class), wind_label(wind_class));
                            return relay_line(NENPYOU_TAG_CONTINUATION, d.result_line, place, t / 60, t % 60,
                                             weather_label(weather_class), wind_label(wind_class),
                                             univ_table[r.univ_id].race_place_history[d.kind].place[0] + 1);
                          });
}

// The student half: fame of the first eight but fourth-years, and the chronicles.
bool half_fame_and_chronicles(const univ_road_desc& d) {
  // meisei_points is kept as read, so the result page shows the same fame as the one given here.
  std::memcpy(meisei_points, g_fame, sizeof meisei_points);
  // univ_sort_ids was last filled by the final stage's results, so these are the first eight of
  // the race; fourth-years get nothing.
  for (int i = 0; i < 8; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[i]];
    if (r.running == 1 && r.grade <= 3) add_fame(univ_table[r.univ_id].meisei, meisei_points[i]);
  }
  // Each university's block is the heading, its runners among the first eight, or a line saying it
  // has none, then a blank line.
  return univ_chronicle_blocks([&d](int u, std::vector<nenpyou_line>& lines) {
    lines.push_back(relay_line(game_year, d.heading, weather_label(weather_class), wind_label(wind_class)));
    bool any = false;
    for (int i = 0; i < 8; ++i) {
      senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[i]];
      const int32_t* place = relay_place_slot(r, d.kind);
      if (r.univ_id != u || r.running != 1 || !place || *place < 0) continue;
      const int32_t t = trunc_i32(*relay_time_slot(r, d.kind));
      lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%d位 %s(%d) %d分%02d秒", i + 1, r.name, r.grade, t / 60, t % 60));
      any = true;
    }
    if (!any) lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s大学は8位以内なし", univ_table[u].name));
    lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  });
}

void show(const univ_road_desc& d) {
  // Nothing is shown during a vacation.
  if (vacation_active == 1) return;
  if (d.team_scoring)
    yosen01_playback();
  else
    meet_result_loop(half03_result_draw, course_info_half03);
}

}  // namespace

void univ_road_race(const univ_road_desc& d) {
  // Once the event is computed, a later visit only shows the results.
  if (event_computed == 1) {
    show(d);
    return;
  }
  // ---- every input before anything is computed or written ----
  if (!road_course_load(d.stem)) return;
  std::memset(g_fame, 0, sizeof g_fame);
  if (d.fame_path && !read_number_table(d.fame_path, g_fame, UNIV_COUNT)) {
    relay_message_and_skip(d.fame_fail);
    return;
  }
  if (!race_folders_or_skip(d.stem)) return;
  char msg[200];
  if (!road_race_check_entries(d, msg, sizeof msg)) {
    relay_message_and_skip(msg);
    return;
  }
  relay_write_failures_clear();

  if (!simulate(d)) return;
  if (d.team_scoring) qualifier_ranking(d);
  // Written before the fatigue is added, so the file holds the runners as they raced.
  write_last_dat(d.stem, d.kind, d.compact_slots);  // the runners before the fatigue
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (entrant(d, senshu_univ_table[i])) senshu_univ_table[i].fatigue += ROAD_FATIGUE;
  // Runs after qualifier_ranking has filled univ_finish_order.
  if (d.team_scoring) qualification();
  if (!runner_logs(d)) return;
  if (d.team_scoring) {
    if (!qualifier_chronicles(d.kind, d.heading, 30)) return;
  } else if (!half_fame_and_chronicles(d)) {
    return;
  }
  // event_computed is set only after every step has succeeded; an early return leaves the race to
  // be run again on the next visit.
  replay_time = 0.0;
  replay_paused = 1;
  event_computed = 1;
  relay_report_write_failure();
  // No page is shown when the game is quitting or the window is gone.
  if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
  show(d);
}

void yosen01_race() { univ_road_race(road_yosen01); }
void half03_race() { univ_road_race(road_half03); }

// ---- pages --------------------------------------------------------------------------------

namespace {


}  // namespace

void half03_result_draw() {
  const int g = color_text();
  clear_frame();
  put_text(890, 0, "イベント終了＞＞", color_link(), font16);
  put_text(800, 30, "コース紹介", color_link(), font16);
  put_text_fmt(0, 30, g, font16, "%d年%d月学生ハーフ", game_year, game_month);
  put_text(150, 30, weather_label(weather_class), g, font16);
  put_text(200, 30, wind_label(wind_class), g, font16);
  put_text(100, 701, "↑↓で全体表示とあなたの大学の結果表示を切替", g, font16);
  put_text(2, 748, "※学生ハーフでは、4年生には名声ポイントは与えられませんm(__)m", g, font16);
  const int page = game_flags[GF_RESULT_PAGE2];
  if (page == 0) {
    int lines = 0;
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
        senshu_univ_rec& r = senshu_univ_table[i];
        // The half has one stage, so an entrant's entry is 0. Each of the first eight places is
        // drawn from the runner holding it.
        if (relay_entry(r, URACE_HALF03) != 0 || *relay_place_slot(r, URACE_HALF03) != j) continue;
        const int y = 80 + 40 * lines++;
        const int32_t t = trunc_i32(*relay_time_slot(r, URACE_HALF03));
        put_text_fmt(10, y, g, font24, "%2d位", j + 1);
        put_text_fmt(100, y, g, font24, "%s(%d) %s", r.name, r.grade, univ_table[r.univ_id].name);
        put_text_fmt(500, y, g, font24, "%d時間%02d分%02d秒", t / 3600, (t % 3600) / 60, t % 60);
        // Fame is shown only for grades 1..3, with the same meisei_points entry the race gave.
        if (r.grade <= 3) put_text_fmt(700, y, g, font24, "%sに+%d名声", univ_table[r.univ_id].name, meisei_points[j]);
      }
  } else if (page == 1 && player_univ >= 0 && player_univ < UNIV_COUNT) {
    put_text_fmt(100, 50, g, font16, "あなたの大学　%sの選手の結果", univ_table[player_univ].name);
    // The player's entrants by their place in the race: the page's own order,
    // not the sort scratch that other pages refill.
    int32_t ids[SENSHU_PER_UNIV];
    int count = 0;
    for (int i = 0; i < SENSHU_UNIV_COUNT && count < SENSHU_PER_UNIV; ++i) {
      const senshu_univ_rec& r = senshu_univ_table[i];
      if (r.univ_id == player_univ && relay_entry(r, URACE_HALF03) == 0) ids[count++] = i;
    }
    auto place_of = [](int32_t id) { return *relay_place_slot(senshu_univ_table[id], URACE_HALF03); };
    // A stable sort keeps runners with the same place in id order.
    std::stable_sort(ids, ids + count, [&](int32_t a, int32_t b) { return place_of(a) < place_of(b); });
    int n = 0;
    for (int c = 0; c < count; ++c) {
      const int id = ids[c];
      const int k = place_of(id);
      senshu_univ_rec& r = senshu_univ_table[id];
      // The first 20 runners go in the left column; the rest restart at x = 510.
      const int x = n < 20 ? 0 : 510;
      const int y = 80 + 24 * (n < 20 ? n : n - 20);
      const int32_t t = trunc_i32(*relay_time_slot(r, URACE_HALF03));
      put_text_fmt(x, y, g, font16, "%4d位", k + 1);
      put_text_fmt(x + 70, y, g, font16, "%s(%d)", r.name, r.grade);
      put_text_fmt(x + 200, y, g, font16, "%02d分%02d秒", t / 60, t % 60);
      // Searches all 40 slots of new_best_list for this runner's id.
      if (std::find(new_best_list, new_best_list + 40, id) != new_best_list + 40) put_text(x + 280, y, "※PB", g, font16);
      ++n;
    }
  }
  present_frame();
}
