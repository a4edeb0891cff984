// One frame of the university relay view on the New-Year course (20 teams,
// about 217 km in 100 m rows) after a computed race, recorded and rasterised
// at 1024 x 768 on one core: the 3D page with each camera (its place list and
// side panel: stage list and runner panel, lap times, the runners' order at
// the fixed point), zoomed in, and the course strip; and one redraw of the
// stage-entry and passing-order pages. Budget: median under 8 ms (half a 60 Hz
// frame). The same over the race's previous-edition file (the replay): each
// camera and the strip, the E and R pages, and a seek: the view time set to 100
// times spread over the race, jumping forward and back, a frame drawn at each
// (counter slowest_ms, budget 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "univ_ekiden/relay_view.h"
#include "univ_replay/relay_replay.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/support/relay_test_util.cpp"

namespace {

struct view_bench {
  qvtest::game_dir dir{"qv_bench_view", {"data/kukansuu", "data/hyoukousa", "data/meisei"}, true};
  bool ready = false;
  view_bench() {
    relay_kit_start(2000000000);
    load_univ_figures();
    univ_relay_reset_comparison_files();  // as a new game writes them
    build_relay_world(42);
    if (!load_course_relay(relay_ekiden01)) return;
    place_all_entries(relay_ekiden01);
    rand_seed(42);
    vacation_active = 1;
    event_computed = 0;
    game_mode = MODE_RUNNING;
    ekiden01_race();
    vacation_active = 0;
    ready = event_computed == 1 && load_last_race_univ(relay_ekiden01.race_code);
  }
};

view_bench& bench_state() {
  static view_bench b;
  return b;
}

struct camera_case {
  int view_3d, topdown, fixed, facing, zoomed, runners_order = 0, lap_times = 0;
};

void run_frames(benchmark::State& state, camera_case c, void (*frame)() = ekiden01_view) {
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
  frame();                    // sets the camera the next frame's lines use
  for (auto _ : state) {
    frame();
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
void run_page(benchmark::State& state, void (*draw)(const relay_view_source&), bool previous_edition = false) {
  if (!bench_state().ready) {
    state.SkipWithError("the race was not computed");
    return;
  }
  view_3d = 1;
  replay_time = 3 * 3600.0;
  ekiden01_view();
  const relay_view_source src =
      previous_edition ? relay_last_source(relay_ekiden01) : relay_live_source(relay_ekiden01);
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

// ---- the replay: the previous-edition source ----
void BM_ReplayFrame(benchmark::State& s, camera_case c) { run_frames(s, c, ekiden01_replay); }
void BM_ReplayStageEntryPage(benchmark::State& s) { run_page(s, kukan_entry_draw, true); }
void BM_ReplayPassingOrderPage(benchmark::State& s) { run_page(s, passing_order_draw, true); }

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// One iteration: 100 seeks over the race (0 .. the last finish), alternately
// from the front and from the back, each drawn and rasterised.
void BM_ReplaySeek(benchmark::State& state) {
  if (!bench_state().ready) {
    state.SkipWithError("the race was not computed");
    return;
  }
  double finish = 0.0;
  for (const univ_rec& u : last_univ_table)
    if (u.in_ekiden01 == 1) finish = std::max(finish, u.race_place_history[URACE_EKIDEN01].total[0]);
  view_3d = 1;
  topdown_camera = fixed_point_camera = 0;
  camera_rank = 0;
  camera_team = -1;
  replay_paused = 1;
  double slowest = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int k = i % 2 == 0 ? i / 2 : 99 - i / 2;
      const double t0 = now_ms();
      replay_time = finish * k / 99.0;
      ekiden01_replay();
      benchmark::DoNotOptimize(kit_headless::render().px[0]);
      slowest = std::max(slowest, now_ms() - t0);
    }
  }
  state.counters["slowest_ms"] = slowest;
}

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

#define REPLAY_FRAME(name, ...)                                                                    \
  BENCHMARK_CAPTURE(BM_ReplayFrame, name, camera_case{__VA_ARGS__})                                \
      ->Unit(benchmark::kMillisecond)                                                              \
      ->Repetitions(5)                                                                             \
      ->ReportAggregatesOnly(true)
REPLAY_FRAME(follow_from_ahead, 1, 0, 0, 0, 0);
REPLAY_FRAME(follow_from_behind, 1, 0, 0, 1, 0);
REPLAY_FRAME(follow_zoomed_in, 1, 0, 0, 0, 1);
REPLAY_FRAME(fixed_point, 1, 0, 1, 0, 0);
REPLAY_FRAME(fixed_point_runners, 1, 0, 1, 0, 0, 1);
REPLAY_FRAME(top_down, 1, 1, 0, 0, 0);
REPLAY_FRAME(lap_times, 1, 0, 0, 0, 0, 0, 1);
REPLAY_FRAME(course_strip, 0, 0, 0, 0, 0);
BENCHMARK(BM_ReplayStageEntryPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayPassingOrderPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplaySeek)->Unit(benchmark::kMillisecond)->Iterations(3);
