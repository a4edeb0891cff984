// The race_view fields and the view-time state: where every team stands at a view time, recomputed from the
// per-row times of the computed race.
#include <algorithm>

#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/world.h"

double replay_step = 1.0;
int32_t view_3d = 1;
// Rank 0 follows the leader; -1 switches following to camera_team (see relay_view_followed).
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

namespace {

int32_t g_wide_x[VIEW_TEAM_SLOTS], g_wide_place_now[VIEW_TEAM_SLOTS], g_wide_finished[VIEW_TEAM_SLOTS];
int32_t g_wide_stage_now[VIEW_TEAM_SLOTS], g_wide_order[VIEW_TEAM_SLOTS], g_wide_finished_count;
double g_wide_distance[VIEW_TEAM_SLOTS], g_wide_sort_keys[VIEW_TEAM_SLOTS];
double g_wide_altitude[VIEW_TEAM_SLOTS], g_wide_row_climb[VIEW_TEAM_SLOTS];

}  // namespace

// Capacity is VIEW_TEAM_SLOTS; relay_view_state clamps the team count to it.
const view_slots view_slots_wide = {VIEW_TEAM_SLOTS,   g_wide_x,          g_wide_distance,  g_wide_place_now,
                                    g_wide_finished,   g_wide_stage_now,  g_wide_order,     g_wide_sort_keys,
                                    g_wide_altitude,   g_wide_row_climb,  &g_wide_finished_count};

// Out-of-range team or stage gives -1; otherwise the stored entry, which callers still test for a
// negative value.
int relay_view_runner(const relay_view_source& s, int team, int stage) {
  if (team < 0 || team >= s.team_count || stage < 0 || stage >= MAX_STAGES) return -1;
  return s.runner_of[team][stage];
}

bool relay_view_in_race(const relay_view_source& s, int team) {
  return team >= 0 && team < s.team_count && s.teams[team].in_race == 1;
}

// Each row is 100 m and non-positive row counts add nothing; for example, rows {50, 0, 30} give
// 8000 m.
double relay_view_course_metres(const relay_view_source& s) {
  double rows = 0;
  for (int k = 0; k < s.stage_count; ++k)
    if (s.rows[k] > 0) rows += s.rows[k];
  return rows * 100.0;
}

// Descending by key; the stable sort keeps tied teams in index order.
void order_by_keys(int32_t* order, const double* keys, int n) {
  for (int t = 0; t < n; ++t) order[t] = t;
  std::stable_sort(order, order + n, [keys](int a, int b) { return keys[a] > keys[b]; });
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
      // For example, elapsed 300, row_time 20 and t 305 give into = 100*5/20 = 25 m into the row,
      // and the altitude gains a quarter of the row's climb.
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
  const view_slots& v = *s.slots;
  const int n = std::min(s.team_count, v.capacity);
  for (int u = 0; u < n; ++u) {
    v.stage_now[u] = -1;
    v.x[u] = 0;
    v.distance[u] = 0.0;
    v.altitude[u] = 0.0;
    v.row_climb[u] = 0.0;
    const bool running = relay_view_in_race(s, u);
    if (running) {
      const course_walk w = walk_course(s.teams[u].row_times, s.stage_count, s.rows, s.elevation, t);
      v.row_climb[u] = w.climb;
      v.altitude[u] = w.altitude;
      // Only a team still on the course gets a stage, x and distance. A finished team keeps x 0
      // and distance 0, which the finish test and strip_figure_x rely on.
      if (w.stage >= 0) {
        v.stage_now[u] = w.stage;
        v.x[u] = w.rows_passed * course_px_per_row;
        v.distance[u] = w.distance;
      }
    }
    // -10 ranks every team out of the race behind every running team, whose distance is never
    // negative.
    v.sort_keys[u] = running ? v.distance[u] : -10.0;
  }
  order_by_keys(v.order, v.sort_keys, n);
  for (int u = 0; u < n; ++u) v.place_now[u] = -1;
  // Places are positions in the order; a team out of the race keeps -1.
  for (int p = 0; p < n; ++p)
    if (relay_view_in_race(s, v.order[p])) v.place_now[v.order[p]] = p;

  int finished = 0;
  for (int u = 0; u < n; ++u) {
    // A team with zero distance counts as finished only after time 1, so teams still standing at
    // the start are not counted.
    v.finished[u] = relay_view_in_race(s, u) && t > 1.0 && v.distance[u] < 0.001 ? 1 : 0;
    finished += v.finished[u];
  }
  *v.finished_count = finished;
  // Finished teams sort last on key 0. Running teams are shifted past them; for example, with 2
  // finished, the running team at order position 0 gets place 2.
  for (int u = 0; u < n; ++u) {
    if (!relay_view_in_race(s, u)) continue;
    if (v.finished[u])
      v.place_now[u] = s.teams[u].final_place;
    else
      v.place_now[u] += finished;
  }

  // The strip stops here, with finished teams still ordered on key 0.
  if (!three_d) return;
  const double total = relay_view_course_metres(s);
  for (int u = 0; u < n; ++u) {
    if (!relay_view_in_race(s, u)) {
      v.sort_keys[u] = -10.0;
    } else if (v.finished[u]) {
      // For example, total 8000, finish_spot_base 20 and final_place 0 give 8200 m, and
      // final_place 1 gives 8190 m. Earlier finishers stand further on and sort first.
      v.distance[u] = total + (s.finish_spot_base - s.teams[u].final_place) * 10.0;
      v.sort_keys[u] = v.distance[u];
    } else {
      v.sort_keys[u] = v.distance[u];
    }
  }
  order_by_keys(v.order, v.sort_keys, n);
}
