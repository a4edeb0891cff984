// The race_view fields, the data sources of the university relay views and the
// view-time state: where every team stands at a view time, recomputed from the
// per-row times of the computed race.
#include <algorithm>

#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/world.h"

double replay_step = 1.0;
int32_t view_3d = 1;
int32_t camera_rank = 0;
int32_t camera_team = -1;
double camera_distance = 10.0;
double figure_scale = 1.0;
int32_t camera_facing = 0;
int32_t fixed_point_stage = 0;
int32_t fixed_point_row = 0;
double fixed_point_distance = 0.0;
int32_t fixed_point_camera = 0;
int32_t fixed_point_order = 0;
int32_t topdown_camera = 0;
float topdown_pos = 0.0f;
float topdown_height = 2500.0f;
int32_t topdown_direction = 1;
int32_t topdown_side = 0;
int32_t side_panel_toggle = 0;

double team_altitude[UNIV_COUNT];
double team_row_climb[UNIV_COUNT];
float univ_runner_anim_time[UNIV_COUNT];

namespace {

const char* view_title(int kind) {
  switch (kind) {
    case URACE_EKIDEN10: return "%d年%d月10月駅伝";
    case URACE_EKIDEN11: return "%d年%d月11月駅伝";
    default: return "%d年%d月正月駅伝";
  }
}

const char* last_view_title(int kind) {
  switch (kind) {
    case URACE_EKIDEN10: return "%d年10月駅伝";
    case URACE_EKIDEN11: return "%d年11月駅伝";
    default: return "%d年正月駅伝";
  }
}

int relay_month(int kind) { return kind == URACE_EKIDEN10 ? 10 : kind == URACE_EKIDEN11 ? 11 : 1; }

}  // namespace

namespace {

relay_view_source make_source(const univ_relay_desc& d, const univ_rec* teams, const senshu_univ_rec* runners,
                              int stages, const int32_t* rows, const double (*elevation)[MAX_ROWS]) {
  relay_view_source s{};
  s.relay = &d;
  s.teams = teams;
  s.runners = runners;
  s.runner_count = SENSHU_UNIV_COUNT;
  s.stage_count = std::clamp(stages, 0, MAX_STAGES);
  s.rows = rows;
  s.elevation = elevation;
  s.rank_5000 = stage_rank_5000;
  s.rank_10000 = stage_rank_10000;
  s.rank_half = stage_rank_half;
  return s;
}

}  // namespace

relay_view_source relay_live_source(const univ_relay_desc& d) {
  relay_view_source s = make_source(d, univ_table, senshu_univ_table, race_stage_count, course_rows, course_elevation);
  s.year = game_year;
  s.month = game_month;
  s.weather = weather_class;
  s.wind = wind_class;
  s.title = view_title(d.kind);
  s.end_label = "イベント終了＞＞";
  s.records = &hikakukiroku;
  s.fatigue_to_subtract = d.fatigue_added;  // the race has added it
  s.base_power = base_power_rank;
  return s;
}

relay_view_source relay_last_source(const univ_relay_desc& d) {
  relay_view_source s = make_source(d, last_univ_table, last_senshu_univ_table, last_race_stage_count, last_course_rows,
                                    last_course_elevation);
  s.year = last_race_year;
  s.month = relay_month(d.kind);
  s.weather = last_race_weather;
  s.wind = last_race_wind;
  s.title = last_view_title(d.kind);
  s.end_label = "戻る　　　　＞＞";
  s.records = nullptr;          // no comparison records with a previous edition
  s.fatigue_to_subtract = 0;    // the file holds the fatigue before the race
  s.base_power = base_power_rank_last_race;
  s.entry_headings_always = 1;
  return s;
}

int relay_view_runner(const relay_view_source& s, int univ, int stage) {
  if (stage < 0) return -1;
  for (int i = 0; i < s.runner_count; ++i) {
    const senshu_univ_rec& r = s.runners[i];
    if (r.univ_id == univ && relay_entry(r, s.relay->kind) == stage) return i;
  }
  return -1;
}

bool relay_view_in_race(const relay_view_source& s, int univ) {
  return univ >= 0 && univ < UNIV_COUNT && s.teams[univ].*(s.relay->flag) == 1;
}

double relay_view_course_metres(const relay_view_source& s) {
  double rows = 0;
  for (int k = 0; k < s.stage_count; ++k)
    if (s.rows[k] > 0) rows += s.rows[k];
  return rows * 100.0;
}

namespace {

int final_place(const relay_view_source& s, int t) { return s.teams[t].race_place_history[s.relay->kind].place[0]; }

}  // namespace

void order_by_view_keys() {
  for (int t = 0; t < UNIV_COUNT; ++t) univ_finish_order[t] = t;
  std::stable_sort(univ_finish_order, univ_finish_order + UNIV_COUNT,
                   [](int a, int b) { return univ_team_sort_keys[a] > univ_team_sort_keys[b]; });
}

course_walk walk_course(const double (*row_times)[MAX_ROWS], int stage_count, const int32_t* rows,
                        const double (*elevation)[MAX_ROWS], double t, double divisor) {
  course_walk w;
  double elapsed = 0.0;
  for (int k = 0; k < stage_count; ++k) {
    for (int r = 0; r < rows[k] && r < MAX_ROWS; ++r) {
      const double climb = elevation[k][r] * 100.0;
      w.climb = climb;
      const double row_time = row_times[k][r] / divisor;
      const double end = elapsed + row_time;
      if (end > t) {  // on this row: linear in time within it
        const double into = (100.0 * t - 100.0 * elapsed) / row_time;
        w.stage = k;
        w.distance = 100.0 * w.rows_passed + into;
        w.altitude += into * climb / 100.0;
        return w;
      }
      w.altitude += climb;
      ++w.rows_passed;
      elapsed = end;
    }
  }
  return w;  // past every row: stage -1, distance 0
}

void relay_view_state(const relay_view_source& s, double t, bool three_d) {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    team_stage_now[u] = -1;
    team_x[u] = 0;
    team_distance[u] = 0.0;
    team_altitude[u] = 0.0;
    team_row_climb[u] = 0.0;
    const bool running = relay_view_in_race(s, u);
    if (running) {
      const course_walk w = walk_course(s.teams[u].row_times, s.stage_count, s.rows, s.elevation, t);
      team_row_climb[u] = w.climb;
      team_altitude[u] = w.altitude;
      if (w.stage >= 0) {
        team_stage_now[u] = w.stage;
        team_x[u] = w.rows_passed * course_px_per_row;
        team_distance[u] = w.distance;
      }
    }
    univ_team_sort_keys[u] = running ? team_distance[u] : -10.0;
  }
  order_by_view_keys();
  for (int u = 0; u < UNIV_COUNT; ++u) team_place_now[u] = -1;
  for (int p = 0; p < UNIV_COUNT; ++p)
    if (relay_view_in_race(s, univ_finish_order[p])) team_place_now[univ_finish_order[p]] = p;

  finished_count = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    team_finished[u] = relay_view_in_race(s, u) && t > 1.0 && team_distance[u] < 0.001 ? 1 : 0;
    finished_count += team_finished[u];
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (!relay_view_in_race(s, u)) continue;
    if (team_finished[u])
      team_place_now[u] = final_place(s, u);
    else
      team_place_now[u] += finished_count;
  }

  if (!three_d) return;
  const double total = relay_view_course_metres(s);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (!relay_view_in_race(s, u)) {
      univ_team_sort_keys[u] = -10.0;
    } else if (team_finished[u]) {
      team_distance[u] = total + (40 - final_place(s, u)) * 10.0;
      univ_team_sort_keys[u] = team_distance[u];
    } else {
      univ_team_sort_keys[u] = team_distance[u];
    }
  }
  order_by_view_keys();
}
