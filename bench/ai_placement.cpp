// The New-Year AI tools: the exact stage-order search of one university
// (keys from the committed network, then the search alone), over the 20
// universities of a seeded relay world; the same search when every time is
// equal and nothing can be left out; the whole New-Year entry with every
// computer university placed by the AI (ai_kakuritu01 100); and the redraws
// of the entry list's AI view and of both pages of the pre-race forecast.
// Budgets, on one core: the search median under 20 ms per university; the
// equal-times search no slower than trying every order (about 0.2-0.4 s); the
// entry under 1 s; each redraw under 8 ms.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "race_tools/ai_forecast.h"
#include "race_tools/ai_placement.h"
#include "race_tools/stage_net.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/support/relay_test_util.cpp"

namespace {

struct placement_bench {
  relay_game_dir dir;
  int field[UNIV_COUNT];
  int field_n = 0;
  placement_bench() {
    relay_kit_start(2000000000);
    build_relay_world(42);
    init_stage_time_predictor_weights();
    load_course_relay(relay_ekiden01);
    for (int u = 0; u < UNIV_COUNT; ++u)
      if (univ_table[u].in_ekiden01 == 1) field[field_n++] = u;
  }
};

placement_bench& bench_state() {
  static placement_bench b;
  return b;
}

void BM_SearchOneUniversity(benchmark::State& state) {
  placement_bench& b = bench_state();
  const int u = b.field[state.range(0)];
  ai_stage_keys(u, AI_MAX_STAGES);
  ai_order_result r{};
  for (auto _ : state) {
    ai_best_order(u, AI_MAX_STAGES, r, nullptr, nullptr);
    benchmark::DoNotOptimize(r.total);
  }
}
BENCHMARK(BM_SearchOneUniversity)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);

void BM_SearchEqualTimes(benchmark::State& state) {
  placement_bench& b = bench_state();
  const int u = b.field[0];
  ai_stage_keys(u, AI_MAX_STAGES);
  for (int s = 0; s < AI_MAX_STAGES; ++s)
    for (int j = 0; j < SENSHU_UNIV_COUNT; ++j)
      if (ai_stage_times[s][j] != NO_RACE_TIME_F) ai_stage_times[s][j] = 4000.0;
  ai_order_result r{};
  for (auto _ : state) {
    ai_best_order(u, AI_MAX_STAGES, r, nullptr, nullptr);
    benchmark::DoNotOptimize(r.total);
  }
}
BENCHMARK(BM_SearchEqualTimes)->Unit(benchmark::kMillisecond);

void BM_NewYearEntryAllByAi(benchmark::State& state) {
  bench_state();
  for (auto _ : state) {
    ai_kakuritu01 = 100;
    vacation_active = 1;
    entry_screen_open = 0;
    game_mode = MODE_RUNNING;
    ekiden01_entry();
    if (game_mode != MODE_RUNNING) state.SkipWithError("the entry did not complete");
  }
  ai_kakuritu01 = 20;
  vacation_active = 0;
}
BENCHMARK(BM_NewYearEntryAllByAi)->Unit(benchmark::kMillisecond);

void BM_EntryListAiView(benchmark::State& state) {
  bench_state();
  place_all_entries(relay_ekiden01);
  ai_view = 1;
  for (auto _ : state) ekiden01_entry_draw();
  ai_view = 0;
}
BENCHMARK(BM_EntryListAiView)->Unit(benchmark::kMillisecond);

// One redraw: the forecast draws its page on entry and the empty script
// closes it at once.
void forecast_redraw(benchmark::State& state, int page) {
  bench_state();
  place_all_entries(relay_ekiden01);
  for (auto _ : state) {
    state.PauseTiming();
    kit_headless::reset();
    kit_headless::record_frames(0);
    ai_prediction_page = page;
    game_mode = MODE_RUNNING;
    state.ResumeTiming();
    ekiden_ai_prediction();
  }
  kit_headless::reset();
  kit_headless::wait_pumps(2000000000);
  ai_prediction_page = 0;
}
void BM_ForecastOverviewRedraw(benchmark::State& state) { forecast_redraw(state, 0); }
void BM_ForecastStagePageRedraw(benchmark::State& state) { forecast_redraw(state, 1); }
BENCHMARK(BM_ForecastOverviewRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForecastStagePageRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
