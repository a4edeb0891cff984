// One frame of a 3D race view: 40 skinned runner figures and 4,400 3D road
// lines recorded and rasterised at 1024 x 768 on one core. Budget: median
// frame under 8 ms (half a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <string>

#include "../tools/gen_figures/race_scene.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"

namespace {

// 2,199 tick positions of two lines each, two road edges and a stage end:
// 4,402 lines, as on a 220 km course.
constexpr int kTicks = 2199;

void run_frames(benchmark::State& state, int facing, bool zoomed) {
  game_set_root(std::string(QV_SOURCE_DIR) + "/gamedata");
  kit_headless::use();
  set_screen_mode(1024, 768, 16, 60);
  if (kit_start() != 0) {
    state.SkipWithError("the kit does not start");
    return;
  }
  camera_clip(50, 10000);
  race_scene::Scene scene;
  if (!race_scene::load(scene)) {
    state.SkipWithError("the figures do not load");
    kit_end();
    return;
  }
  clear_frame();
  race_scene::draw(scene, 10, kTicks, facing, zoomed);  // sets the camera the next frame's lines use
  for (auto _ : state) {
    clear_frame();
    race_scene::draw(scene, 10, kTicks, facing, zoomed);
    benchmark::DoNotOptimize(kit_headless::render().px[0]);
    present_frame();
  }
  kit_end();
  kit_headless::use(false);
}

void BM_RaceFrameFromAhead(benchmark::State& state) { run_frames(state, 0, false); }
void BM_RaceFrameFromBehind(benchmark::State& state) { run_frames(state, 1, false); }
// Zoomed in: figures three times as large, the most pixels to fill.
void BM_RaceFrameZoomedIn(benchmark::State& state) { run_frames(state, 0, true); }

}  // namespace

BENCHMARK(BM_RaceFrameFromAhead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrameFromBehind)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrameZoomedIn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
