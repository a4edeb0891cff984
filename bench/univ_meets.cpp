// The university meets: a 10000 m open meet with every university runner
// entered and every runner's log written, and the November qualifier with its
// previous-edition file, each on the holiday in a game folder under /dev/shm.
// Budget, on one core: a meet routine under 50 ms.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "univ_meets/meets.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/univ_ekiden/relay_test_util.cpp"

namespace {

struct meet_bench {
  relay_game_dir dir;
  meet_bench() {
    relay_kit_start(2000000000);
    build_relay_world(42);
    for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].seed_ekiden11 = u % 5 == 0 ? 1 : 0;
    chronology_all_runners = 1;
    vacation_active = 1;
  }
};

meet_bench& bench_state() {
  static meet_bench b;
  return b;
}

void run_meet(benchmark::State& state, const univ_meet_desc& m, int month, int day) {
  bench_state();
  game_month = month;
  game_day = day;
  entry_screen_open = 0;
  univ_meet_entry(m);
  if (m.flag)
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) senshu_univ_table[i].*m.flag = senshu_univ_table[i].grade != 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    rand_seed(seed++);
    event_computed = 0;
    game_mode = MODE_RUNNING;
    univ_meet_race(m);
    if (event_computed != 1) state.SkipWithError("the race routine did not complete");
  }
}

void BM_OpenMeetAllRunnersWithLogs(benchmark::State& state) { run_meet(state, meet_10000, 7, 15); }
BENCHMARK(BM_OpenMeetAllRunnersWithLogs)->Unit(benchmark::kMillisecond);

void BM_NovemberQualifierWithLogs(benchmark::State& state) { run_meet(state, meet_yosen11, 6, 15); }
BENCHMARK(BM_NovemberQualifierWithLogs)->Unit(benchmark::kMillisecond);

}  // namespace
