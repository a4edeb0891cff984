// One frame of the high-school relay view, recorded and rasterised at
// 1024 x 768 on one core, over seeded races: the spring meet (150 figures) at
// one hour with the camera on a place inside a pack, zoomed in, with the
// current order and the stage list; the same hour with the fixed-point camera
// and 定点個人順位 (the stage's 150 runners sorted on every frame); the
// qualifier of prefecture 0 (179 schools) at the start, all level and fanned
// across the road; and one redraw of the spring meet's stage-entry and
// passing-order pages (2,250 runners). Budget: median under 12 ms each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "koukou_races/koukou_relay.h"
#include "race_view/race_view.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the high-school relay tests.
#include "../tests/koukou_races/koukou_test_util.cpp"
#include "koukou_bench_world.h"

namespace {

struct view_bench {
  qvtest::game_dir dir{"qv_bench_kview", {"data/kukansuu", "data/hyoukousa", "data/meisei"}, true};
  bool ready = false;
  view_bench() {
    koukou_kit_start(2000000000);
    koukou_bench_runner_figures();
    koukou_bench_qualifiers_run(42);
    game_year = 2;
    event_computed = 0;
    ekidenima_entry();
    ekidenima_race();
    vacation_active = 0;
    ready = event_computed == 1;
  }
};

view_bench& bench_state() {
  static view_bench b;
  return b;
}

// Area `area`'s field of the meet in the view tables again.
bool show(const koukou_relay_desc& d, int area) {
  if (!bench_state().ready || !koukou_rebuild_area(d, area)) return false;
  koukou_view_area = area;
  race_playback_setup(-1);
  return true;
}

// The place inside the thickest pack at the view time: the least distance
// between the schools before and after it.
int place_in_a_pack(const koukou_relay_desc& d) {
  const relay_view_source s = koukou_live_source(d);
  relay_view_state(s, replay_time, true);
  const view_slots& v = *s.slots;
  int best = 1;
  double gap = 1e9;
  for (int p = 1; p + 1 < s.team_count; ++p) {
    const double g = v.distance[v.order[p - 1]] - v.distance[v.order[p + 1]];
    if (v.finished[v.order[p]] == 0 && g < gap) {
      gap = g;
      best = p;
    }
  }
  return best;
}

struct frame_case {
  const koukou_relay_desc* d;
  double t;
  int fixed, zoomed;
};

void run_frames(benchmark::State& state, frame_case c) {
  if (!show(*c.d, 0)) {
    state.SkipWithError("the race was not computed");
    return;
  }
  replay_time = c.t;
  replay_paused = c.t > 0.0 ? 0 : 1;
  replay_step = 0.01;
  camera_facing = 0;
  side_panel_toggle = 0;
  camera_distance = c.zoomed ? 30.0 : 10.0;
  figure_scale = c.zoomed ? 3.0 : 1.0;
  camera_team = -1;
  camera_rank = c.t > 0.0 ? place_in_a_pack(*c.d) : 0;
  fixed_point_camera = c.fixed;
  fixed_point_order = c.fixed;
  if (c.fixed) {  // 200 m behind that place: the pack in sight, most of the stage's runners past
    const relay_view_source s = koukou_live_source(*c.d);
    const double at = s.slots->distance[s.slots->order[camera_rank]] - 200.0;
    double into = 0.0;
    fixed_point_stage = std::max(0, view_stage_at(s, at, &into));
    fixed_point_row = static_cast<int>(into / 100.0);
    fixed_point_distance = at - (into - 100.0 * fixed_point_row);
  }
  state.counters["place"] = camera_rank + 1;
  state.counters["schools"] = koukou_field_schools;
  koukou_race_view(*c.d, 0);  // sets the camera the next frame's lines use
  koukou_race_view(*c.d, 0);
  state.counters["figures"] = kit_headless::page().models;
  for (auto _ : state) {
    koukou_race_view(*c.d, 0);
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
  }
}

void BM_SpringAtOneHourInAPack(benchmark::State& s) { run_frames(s, {&koukou_relay_ekidenima, 3600.0, 0, 1}); }
void BM_SpringFixedPointRunners(benchmark::State& s) { run_frames(s, {&koukou_relay_ekidenima, 3600.0, 1, 1}); }
void BM_PrefectureZeroAtTheStart(benchmark::State& s) { run_frames(s, {&koukou_relay_yosenkoukou, 0.0, 0, 0}); }

// The spring meet's pages at one hour: one redraw each, stage by stage.
void run_page(benchmark::State& state, void (*draw)(const relay_view_source&)) {
  if (!show(koukou_relay_ekidenima, 0)) {
    state.SkipWithError("the race was not computed");
    return;
  }
  replay_time = 3600.0;
  koukou_race_view(koukou_relay_ekidenima, 0);
  const relay_view_source src = koukou_live_source(koukou_relay_ekidenima);
  state.counters["runners"] = src.runner_count;
  int stage = 0;
  kukan_entry_sort = 2;
  for (auto _ : state) {
    kukan_entry_stage = passing_order_stage = stage;
    stage = (stage + 1) % race_stage_count;
    draw(src);
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
  }
}
void BM_SpringStageEntryPage(benchmark::State& s) { run_page(s, kukan_entry_draw); }
void BM_SpringPassingOrderPage(benchmark::State& s) { run_page(s, passing_order_draw); }

}  // namespace

BENCHMARK(BM_SpringAtOneHourInAPack)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SpringFixedPointRunners)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PrefectureZeroAtTheStart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SpringStageEntryPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SpringPassingOrderPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
