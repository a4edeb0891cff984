// One ordinary turn (5 December, no event) on a full world, headless: with
// the per-runner logs of the player's runners only (55 files), and with the
// all-runners chronology (27,715 files appended), plus the two big passes
// alone to show where the time goes. The game folder is in /dev/shm when
// there is one.
#include <benchmark/benchmark.h>

#include "../tests/season/season_world.cpp"
#include "kit/headless.h"
#include "kit/kit.h"
#include "season/condition.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "world/world.h"

namespace {

struct bench_world {
  season_temp_folder folder;
  bench_world() {
    kit_headless::use();
    kit_headless::reset();
    kit_headless::set_guard(4000000000ull, 0);
    kit_headless::record_frames(0);
    set_screen_mode(1024, 768, 16, 60);
    kit_start();
    font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
    font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
    game_set_root(folder.path);
    season_world_build(2024);
    kit_headless::wait_pumps(2000000000);
  }
};

bench_world& world() {
  static bench_world w;
  return w;
}

void one_turn(benchmark::State& state, uint8_t all_runners) {
  world();
  chronology_all_runners = all_runners;
  for (auto _ : state) {
    state.PauseTiming();
    game_year = 1;
    game_month = 12;
    game_day = 5;
    game_mode = MODE_PROCESS_TURN;
    vacation_active = 0;
    state.ResumeTiming();
    process_turn();
    if (game_mode != MODE_RUNNING) {
      state.SkipWithError("the turn did not complete");
      break;
    }
  }
  chronology_all_runners = 0;
}

void BM_TurnPlayerLogs(benchmark::State& state) { one_turn(state, 0); }
void BM_TurnAllRunnerLogs(benchmark::State& state) { one_turn(state, 1); }

void BM_GrowthPass(benchmark::State& state) {
  world();
  game_month = 12;
  game_day = 5;
  for (auto _ : state) benchmark::DoNotOptimize(season_growth_turn());
}

void BM_ConditionPass(benchmark::State& state) {
  world();
  for (auto _ : state) season_condition_turn();
}

}  // namespace

BENCHMARK(BM_TurnPlayerLogs)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_TurnAllRunnerLogs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_GrowthPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConditionPass)->Unit(benchmark::kMillisecond)->UseRealTime();
