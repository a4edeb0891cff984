// The replay (VTR再生) of the spring high-school relay's previous edition
// (150 schools, 2,250 runner slots), opened as the page opens it, on one core
// at 1024 x 768: one frame with the lists at one hour (the camera on a place
// inside the field, the stage list; zoomed; the fixed point with the runners'
// order at it; the top-down camera); a seek (the view time set to 0, the middle
// of each stage, just before and after each stage's end, the finish, 360000 and
// back to 0, one per iteration, each drawn), the slowest (in CPU time) reported
// as `slowest_ms`; and one redraw of the stage-entry and passing-order pages.
// Budgets: a frame and a page redraw under 12 ms (median), a seek under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_replay.h"
#include "race_view/last_race_page.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the high-school relay tests.
#include "../tests/koukou_races/koukou_test_util.cpp"
#include "koukou_bench_world.h"

namespace {

const koukou_relay_desc& D = koukou_relay_ekidenima;

struct replay_bench {
  qvtest::game_dir dir{"qv_bench_kreplay", {"data/kukansuu", "data/hyoukousa", "data/meisei"}, true};
  bool ok = false;
  replay_bench() {
    koukou_kit_start(2000000000);
    koukou_bench_runner_figures();
    koukou_bench_qualifiers_run(1);
    ekidenima_entry();
    ekidenima_race();
    vacation_active = 0;
    ok = koukou_read_last_dat(D, 0) && koukou_last_schools == 150;
    if (!ok) return;
    koukou_view_tables(koukou_last_view_source(D));
    koukou_replay_area = 0;
    koukou_replay_prepare(koukou_last_source(D, 0));
  }
};

replay_bench& bench_state() {
  static replay_bench b;
  return b;
}

struct camera_case {
  int topdown, fixed, zoomed, runners_order;
};

void set_camera(camera_case c) {
  topdown_camera = c.topdown;
  fixed_point_camera = c.fixed;
  fixed_point_stage = 2;
  fixed_point_row = 30;
  fixed_point_distance = (last_course_rows[0] + last_course_rows[1] + 30) * 100.0;
  fixed_point_order = c.runners_order;
  side_panel_toggle = 0;
  camera_facing = 0;
  camera_distance = c.zoomed ? 30.0 : 10.0;
  figure_scale = c.zoomed ? 3.0 : 1.0;
  camera_rank = 75;  // a place in the middle of the field
  camera_team = -1;
  replay_paused = 0;
  replay_step = 1.0;
}

void run_frames(benchmark::State& state, camera_case c) {
  if (!bench_state().ok) {
    state.SkipWithError("no spring edition of 150 schools");
    return;
  }
  set_camera(c);
  replay_time = 3600.0;
  ekidenima_replay();  // the camera the next frame's lines use
  for (auto _ : state) {
    ekidenima_replay();
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
    replay_time += 1.0;
  }
}
void BM_ReplayFollow(benchmark::State& s) { run_frames(s, {0, 0, 0, 0}); }
void BM_ReplayZoomed(benchmark::State& s) { run_frames(s, {0, 0, 1, 0}); }
void BM_ReplayFixedPointRunners(benchmark::State& s) { run_frames(s, {0, 1, 0, 1}); }
void BM_ReplayTopDown(benchmark::State& s) { run_frames(s, {1, 0, 0, 0}); }
BENCHMARK(BM_ReplayFollow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayZoomed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayFixedPointRunners)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayTopDown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The view times of the seek: 0, the middle of each stage and a second either
// side of its end (by the leader's elapsed times), the last finish, 360000, 0.
std::vector<double> seek_times() {
  std::vector<double> t{0.0};
  const koukou_rec& lead = race_koukou_table[koukou_finish_order[0]];
  double at = 0.0, last = 0.0;
  for (int s = 0; s < last_race_stage_count; ++s) {
    double stage = 0.0;
    for (int r = 0; r < last_course_rows[s]; ++r) stage += lead.row_times[s][r];
    t.push_back(at + stage / 2);
    at += stage;
    t.push_back(at - 1.0);
    t.push_back(at + 1.0);
  }
  for (int k = 0; k < koukou_last_schools; ++k) last = std::max(last, race_koukou_table[k].race_place_history[D.krelay].total[0]);
  t.push_back(last + 1.0);
  t.push_back(360000.0);
  t.push_back(0.0);
  return t;
}

// The thread's CPU time: on a shared machine a wall-clock maximum measures
// the scheduler, not the seek.
double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void BM_ReplaySeek(benchmark::State& state) {
  if (!bench_state().ok) {
    state.SkipWithError("no spring edition of 150 schools");
    return;
  }
  set_camera({0, 0, 0, 0});
  const std::vector<double> times = seek_times();
  size_t i = 0;
  double slowest = 0.0;
  for (auto _ : state) {
    const double start = now_ms();
    replay_time = times[i];
    i = (i + 1) % times.size();
    ekidenima_replay();
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
    slowest = std::max(slowest, now_ms() - start);
  }
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ReplaySeek)->Unit(benchmark::kMillisecond)->Iterations(100);

// The stage-entry and passing-order pages at one hour: one redraw each, the
// stage changing every time.
void run_page(benchmark::State& state, void (*draw)()) {
  if (!bench_state().ok) {
    state.SkipWithError("no spring edition of 150 schools");
    return;
  }
  set_camera({0, 0, 0, 0});
  replay_time = 3600.0;
  ekidenima_replay();
  int stage = 0;
  for (auto _ : state) {
    kukan_entry_stage = passing_order_stage = stage;
    stage = (stage + 1) % last_race_stage_count;
    draw();
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
  }
}
void BM_ReplayEntryPage(benchmark::State& s) { run_page(s, ekidenima_replay_kukan_entry_draw); }
void BM_ReplayPassingOrderPage(benchmark::State& s) { run_page(s, ekidenima_replay_passing_order_draw); }
BENCHMARK(BM_ReplayEntryPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayPassingOrderPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
