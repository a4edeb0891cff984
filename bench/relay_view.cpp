// One frame of the university relay view on the New-Year course (20 teams,
// about 217 km in 100 m rows) after a computed race, recorded and rasterised
// at 1024 x 768 on one core: the 3D page with each camera (its place list and
// side panel: stage list and runner panel, lap times, the runners' order at
// the fixed point), zoomed in, and the course strip; and one redraw of the
// stage-entry and passing-order pages. Budget: median under 8 ms (half a 60 Hz
// frame).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "univ_ekiden/relay_view.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/univ_ekiden/relay_test_util.cpp"

namespace {

struct view_bench {
  qvtest::game_dir dir{"qv_bench_view", {"data/kukansuu", "data/hyoukousa", "data/meisei"}, true};
  bool ready = false;
  view_bench() {
    relay_kit_start(2000000000);
    load_univ_figures();
    build_relay_world(42);
    if (!load_course_relay(relay_ekiden01)) return;
    place_all_entries(relay_ekiden01);
    rand_seed(42);
    vacation_active = 1;
    event_computed = 0;
    game_mode = MODE_RUNNING;
    ekiden01_race();
    vacation_active = 0;
    ready = event_computed == 1;
  }
};

view_bench& bench_state() {
  static view_bench b;
  return b;
}

struct camera_case {
  int view_3d, topdown, fixed, facing, zoomed, runners_order = 0, lap_times = 0;
};

void run_frames(benchmark::State& state, camera_case c) {
  if (!bench_state().ready) {
    state.SkipWithError("the race was not computed");
    return;
  }
  view_3d = c.view_3d;
  topdown_camera = c.topdown;
  fixed_point_camera = c.fixed;
  fixed_point_stage = 2;
  fixed_point_row = 50;
  fixed_point_distance = 0.0;
  for (int k = 0; k < fixed_point_stage; ++k) fixed_point_distance += course_rows[k] * 100.0;
  fixed_point_distance += fixed_point_row * 100.0;
  fixed_point_order = c.runners_order;
  side_panel_toggle = c.lap_times;
  camera_facing = c.facing;
  camera_distance = c.zoomed ? 30.0 : 10.0;
  figure_scale = c.zoomed ? 3.0 : 1.0;
  camera_rank = 0;
  camera_team = -1;
  replay_paused = 0;
  replay_step = 1.0;
  replay_time = 3 * 3600.0;  // the field spread over the third stage
  ekiden01_view();            // sets the camera the next frame's lines use
  for (auto _ : state) {
    ekiden01_view();
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
    replay_time += 1.0;
  }
  int rows = 0;
  for (int k = 0; k < race_stage_count; ++k) rows += course_rows[k];
  state.counters["rows"] = rows;
}

void BM_ViewFollowFromAhead(benchmark::State& s) { run_frames(s, {1, 0, 0, 0, 0}); }
void BM_ViewFollowFromBehind(benchmark::State& s) { run_frames(s, {1, 0, 0, 1, 0}); }
void BM_ViewFollowZoomedIn(benchmark::State& s) { run_frames(s, {1, 0, 0, 0, 1}); }
void BM_ViewFixedPoint(benchmark::State& s) { run_frames(s, {1, 0, 1, 0, 0}); }
void BM_ViewTopDown(benchmark::State& s) { run_frames(s, {1, 1, 0, 0, 0}); }
void BM_ViewCourseStrip(benchmark::State& s) { run_frames(s, {0, 0, 0, 0, 0}); }
// 定点個人順位: the runners of the fixed stage sorted on every frame
void BM_ViewFixedPointRunners(benchmark::State& s) { run_frames(s, {1, 0, 1, 0, 0, 1}); }
void BM_ViewLapTimes(benchmark::State& s) { run_frames(s, {1, 0, 0, 0, 0, 0, 1}); }

// The stage-entry and passing-order pages: one redraw each.
void run_page(benchmark::State& state, void (*draw)(const relay_view_source&)) {
  if (!bench_state().ready) {
    state.SkipWithError("the race was not computed");
    return;
  }
  view_3d = 1;
  replay_time = 3 * 3600.0;
  ekiden01_view();
  const relay_view_source src = relay_live_source(relay_ekiden01);
  int stage = 0;
  for (auto _ : state) {
    kukan_entry_stage = passing_order_stage = stage;
    stage = (stage + 1) % race_stage_count;
    draw(src);
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
  }
}
void BM_StageEntryPage(benchmark::State& s) { run_page(s, kukan_entry_draw); }
void BM_PassingOrderPage(benchmark::State& s) { run_page(s, passing_order_draw); }

}  // namespace

BENCHMARK(BM_ViewFollowFromAhead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewFollowFromBehind)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewFollowZoomedIn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewFixedPoint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewTopDown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewCourseStrip)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewFixedPointRunners)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewLapTimes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StageEntryPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PassingOrderPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
