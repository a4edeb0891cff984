// The high-school ekiden history pages over the files of a real qualifier day
// (47 prefectural races on the holiday, in a game folder under /dev/shm): the
// overall result page (one 21,740-byte file read, 1,741 places scanned), the
// school's result page (one 676-byte file) and the stage top ten, drawn and,
// apart, rasterised as the window would show them.
// Budget, on one core: a page read and drawn in under 2 ms.
#include <benchmark/benchmark.h>

#include "frame/settings.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_views/koukou_history.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the high-school relay tests.
#include "../tests/koukou_races/koukou_test_util.cpp"

namespace {

struct history_bench {
  koukou_game_dir dir;
  history_bench() {
    koukou_kit_start(2000000000);
    build_koukou_world(42);
    vacation_active = 1;
    yosenkoukou_entry();
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
    vacation_active = 0;
  }
};

history_bench& bench_state() {
  static history_bench b;
  return b;
}

void BM_ResultsPage(benchmark::State& state) {
  bench_state();
  for (auto _ : state) benchmark::DoNotOptimize(koukou_last_results_draw(player_koukou, 0));
}
BENCHMARK(BM_ResultsPage)->Unit(benchmark::kMicrosecond);

void BM_SchoolResultPage(benchmark::State& state) {
  bench_state();
  for (auto _ : state) benchmark::DoNotOptimize(koukou_last_summary_draw(player_koukou, 0));
}
BENCHMARK(BM_SchoolResultPage)->Unit(benchmark::kMicrosecond);

void BM_ResultsPageRasterised(benchmark::State& state) {
  bench_state();
  for (auto _ : state) {
    koukou_last_results_draw(player_koukou, 0);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
}
BENCHMARK(BM_ResultsPageRasterised)->Unit(benchmark::kMicrosecond);

}  // namespace
