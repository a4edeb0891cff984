// The prefectural qualifiers of the high-school relay: the 47 computations of
// 25 October (1,741 schools, 7 stages, about 735,000 runner-rows) and the whole
// day on the holiday (entry, 47 races, every history file, every runner's log)
// in a game folder under /dev/shm.
// Budgets, on one core: the 47 computations under 0.15 s, the day under 1 s.
#include <benchmark/benchmark.h>

#include "frame/settings.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the high-school relay tests.
#include "../tests/koukou_races/koukou_test_util.cpp"

namespace {

const koukou_relay_desc& D = koukou_relay_yosenkoukou;

struct koukou_bench {
  koukou_game_dir dir;
  koukou_bench() {
    koukou_kit_start(2000000000);
    build_koukou_world(42);
    vacation_active = 1;
    yosenkoukou_entry();
  }
};

koukou_bench& bench_state() {
  static koukou_bench b;
  return b;
}

void BM_PrefecturalComputations(benchmark::State& state) {
  bench_state();
  uint32_t seed = 1;
  for (auto _ : state) {
    rand_seed(seed++);
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
      koukou_build_field(D, p, -1);
      koukou_compute_all(D, p == 0);
    }
    benchmark::DoNotOptimize(koukou_table[0].race_total);
  }
}
BENCHMARK(BM_PrefecturalComputations)->Unit(benchmark::kMillisecond);

void BM_QualifierDayOnHoliday(benchmark::State& state) {
  bench_state();
  uint32_t seed = 1;
  chronology_all_runners = 1;
  for (auto _ : state) {
    rand_seed(seed++);
    vacation_active = 1;
    entry_screen_open = 0;
    game_mode = MODE_RUNNING;
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_computed[p] = 0;
    const uint64_t presents = kit_headless::present_count();
    yosenkoukou_entry();
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
    if (yosenkoukou_computed[TODOUFUKEN_COUNT - 1] != 1) state.SkipWithError("the day did not complete");
    state.counters["presents"] = static_cast<double>(kit_headless::present_count() - presents);
  }
}
BENCHMARK(BM_QualifierDayOnHoliday)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
