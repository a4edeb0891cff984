// The race_view fields and the view-time state: where every team stands at a view time, recomputed from the
// per-row times of the computed race.
#include <algorithm>

#include "race/race.h"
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

int relay_view_runner(const relay_view_source& s, int univ, int stage) {
  if (stage < 0) return -1;
  for (int i = 0; i < s.runner_count; ++i) {
    const senshu_univ_rec& r = s.runners[i];
    if (r.univ_id == univ && relay_entry(r, s.kind) == stage) return i;
  }
  return -1;
}

bool relay_view_in_race(const relay_view_source& s, int univ) {
  return univ >= 0 && univ < UNIV_COUNT && s.teams[univ].*(s.flag) == 1;
}

double relay_view_course_metres(const relay_view_source& s) {
  double rows = 0;
  for (int k = 0; k < s.stage_count; ++k)
    if (s.rows[k] > 0) rows += s.rows[k];
  return rows * 100.0;
}

namespace {

int final_place(const relay_view_source& s, int t) { return s.teams[t].race_place_history[s.kind].place[0]; }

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
