// The university relays: the New-Year relay's computation (20 universities,
// about 217 km in 100 m rows) and the whole race routine on the holiday (rows,
// results, history files and chronicle lines) in a game folder under /dev/shm.
// Budgets, on one core: the computation under 50 ms, the routine under 0.5 s.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/support/relay_test_util.cpp"

namespace {

struct relay_bench {
  relay_game_dir dir;
  relay_bench() {
    relay_kit_start(2000000000);
    build_relay_world(42);
    load_course_relay(relay_ekiden01);
    place_all_entries(relay_ekiden01);
  }
};

relay_bench& bench_state() {
  static relay_bench b;
  return b;
}

void BM_NewYearComputation(benchmark::State& state) {
  bench_state();
  uint32_t seed = 1;
  vacation_active = 1;  // the rules without the player's pages
  for (auto _ : state) {
    rand_seed(seed++);
    relay_compute_all(relay_ekiden01);
    benchmark::DoNotOptimize(univ_table[0].race_total);
  }
  state.counters["rows"] = 0;
  for (int k = 0; k < race_stage_count; ++k) state.counters["rows"] += course_rows[k];
}
BENCHMARK(BM_NewYearComputation)->Unit(benchmark::kMillisecond);

void BM_NewYearRaceRoutineOnHoliday(benchmark::State& state) {
  bench_state();
  uint32_t seed = 1;
  auto race = [&] {
    rand_seed(seed++);
    vacation_active = 1;
    event_computed = 0;
    game_mode = MODE_RUNNING;
    ekiden01_race();
    return event_computed == 1;
  };
  race();  // once untimed: the first run touches its memory for the first time
  for (auto _ : state)
    if (!race()) state.SkipWithError("the race routine did not complete");
}
BENCHMARK(BM_NewYearRaceRoutineOnHoliday)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
