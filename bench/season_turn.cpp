// One ordinary turn (5 December, no event) on a full world, headless: with
// the per-runner logs of the player's runners only (55 files), and with the
// all-runners chronology (27,715 files appended). Then the big passes alone
// to show where the time goes: growth with theoretical times and classes,
// condition with injuries and fatigue, and the log entries with their
// appends. The game folder is in /dev/shm when there is one.
//
// Budgets, median on one core (taskset -c N): the turn with the player's
// logs under 40 ms, with every runner's log under 1.5 s.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "season/condition.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "season/turn_logs.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the season tests.
#include "../tests/season/season_world.cpp"

namespace {

// A fresh script for one turn. The player's runners may break their limit
// during growth, and that page waits for a key and then for Enter: the
// script keeps pressing and releasing Enter, so no page waits for long,
// then keeps the window open.
void script_for_one_turn() {
  kit_headless::reset();
  kit_headless::set_guard(4000000000ull, 0);
  for (int i = 0; i < 64; ++i) {
    kit_headless::key_down(DIK_RETURN);
    kit_headless::key_up(DIK_RETURN);
  }
  kit_headless::wait_pumps(2000000000);
}

struct bench_world {
  season_temp_folder folder;
  bench_world() {
    kit_headless::use();
    kit_headless::reset();
    kit_headless::record_frames(0);
    set_screen_mode(1024, 768, 16, 60);
    kit_start();
    font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
    font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
    season_world_build(2024);
  }
};

bench_world& world() {
  static bench_world w;
  return w;
}

// The date and the per-turn state of an ordinary turn without events.
void ordinary_turn_state() {
  game_year = 1;
  game_month = 12;
  game_day = 5;
  game_mode = MODE_PROCESS_TURN;
  game_screen = SCREEN_NEWS;
  vacation_active = 0;
  event_computed = 0;
  entry_screen_open = 0;
  event_done_this_turn = 0;
}

void one_turn(benchmark::State& state, uint8_t all_runners) {
  world();
  chronology_all_runners = all_runners;
  season_log_failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ordinary_turn_state();
    script_for_one_turn();
    state.ResumeTiming();
    process_turn();
    if (game_mode != MODE_RUNNING || game_day != 15) {
      state.SkipWithError("the turn did not complete");
      break;
    }
  }
  if (season_log_failures != 0) state.SkipWithError("a log file could not be appended");
  state.counters["files"] = all_runners ? SENSHU_UNIV_COUNT + SENSHU_KOUKOU_COUNT : 55;
  chronology_all_runners = 0;
}

void BM_TurnPlayerLogs(benchmark::State& state) { one_turn(state, 0); }
void BM_TurnAllRunnerLogs(benchmark::State& state) { one_turn(state, 1); }

// Steps 5 to 7: growth of every runner, theoretical times and classes.
void BM_GrowthPass(benchmark::State& state) {
  world();
  for (auto _ : state) {
    state.PauseTiming();
    ordinary_turn_state();
    script_for_one_turn();
    state.ResumeTiming();
    if (!season_growth_turn()) {
      state.SkipWithError("the growth pass stopped");
      break;
    }
  }
}

// Step 13: condition walk, injuries and fatigue of every runner.
void BM_ConditionPass(benchmark::State& state) {
  world();
  for (auto _ : state) season_condition_turn();
}

// Step 14 without its progress page: the entries of every runner and one
// append per file.
void BM_AllRunnerLogFiles(benchmark::State& state) {
  world();
  ordinary_turn_state();
  static nenpyou_line univ_lines[5];
  static nenpyou_line koukou_lines[4];
  char path[64];
  season_log_failures = 0;
  for (auto _ : state) {
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
      int n = univ_runner_log_entry(id, univ_lines);
      univ_runner_log_path(id, path);
      season_append(path, univ_lines, sizeof(nenpyou_line) * n);
    }
    for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
      int n = koukou_runner_log_entry(id, koukou_lines);
      koukou_runner_log_path(id, path);
      season_append(path, koukou_lines, sizeof(nenpyou_line) * n);
    }
  }
  if (season_log_failures != 0) state.SkipWithError("a log file could not be appended");
}

// The log entries alone, formatted but not written.
void BM_AllRunnerLogEntries(benchmark::State& state) {
  world();
  ordinary_turn_state();
  static nenpyou_line univ_lines[5];
  static nenpyou_line koukou_lines[4];
  for (auto _ : state) {
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) benchmark::DoNotOptimize(univ_runner_log_entry(id, univ_lines));
    for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
      benchmark::DoNotOptimize(koukou_runner_log_entry(id, koukou_lines));
  }
}

}  // namespace

BENCHMARK(BM_TurnPlayerLogs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnAllRunnerLogs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GrowthPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConditionPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllRunnerLogFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AllRunnerLogEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
