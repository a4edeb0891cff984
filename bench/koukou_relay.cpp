// The prefectural qualifiers of the high-school relay: the 47 computations of
// 25 October (1,741 schools, 7 stages, about 735,000 runner-rows) and the whole
// day on the holiday (entry, 47 races, every history file, every runner's log)
// in a game folder under /dev/shm, or under $QV_BENCH_DIR when set (a
// disk-backed folder). Each day's files are written as the turn writes them,
// as one batch synced at the day's end; each day runs once untimed first.
// Then, after that day: 25 November (11 regional meets), 25 December (the
// national meet), 15 March (the spring meet with its rankings) and a 5000 m
// track meet of every school.
// Budgets, on one core: the 47 computations under 0.15 s, the day under 1 s
// (also on disk);
// 25 November under 0.25 s, 25 December under 0.2 s, 15 March under 0.3 s; a
// track meet's computation under 20 ms, its turn under 60 ms with the player's
// logs.
#include <benchmark/benchmark.h>

#include "frame/settings.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_races/koukou_track.h"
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
  auto day = [&] {
    rand_seed(seed++);
    vacation_active = 1;
    entry_screen_open = 0;
    game_mode = MODE_RUNNING;
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_computed[p] = 0;
    const uint64_t presents = kit_headless::present_count();
    game_batch_begin();
    yosenkoukou_entry();
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
    const bool written = game_batch_end();
    state.counters["presents"] = static_cast<double>(kit_headless::present_count() - presents);
    return written && yosenkoukou_computed[TODOUFUKEN_COUNT - 1] == 1;
  };
  day();
  for (auto _ : state)
    if (!day()) state.SkipWithError("the day did not complete");
}
BENCHMARK(BM_QualifierDayOnHoliday)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every later meet, each on its own day after the qualifiers (the fields as they qualified).
void run_meet(benchmark::State& state, int month, int day, void (*meet)()) {
  bench_state();
  static bool qualified = false;
  if (!qualified) {
    vacation_active = 1;
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_computed[p] = 0;
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
    game_month = 11;
    entry_screen_open = 0;
    tikutaikai_entry();
    qualified = true;
  }
  chronology_all_runners = 0;
  uint32_t seed = 1;
  auto run = [&] {
    rand_seed(seed++);
    game_month = month;
    game_day = day;
    vacation_active = 1;
    event_computed = 0;
    game_mode = MODE_RUNNING;
    for (int t = 0; t < TIKU_COUNT; ++t) tikutaikai_computed[t] = 0;
    game_batch_begin();
    meet();
    return game_batch_end();
  };
  run();
  for (auto _ : state)
    if (!run()) state.SkipWithError("a file of the day was not written");
}

void regional_day() {
  for (int t = 0; t < TIKU_COUNT; ++t) tikutaikai_race(t);
}
void national_day() {
  entry_screen_open = 0;
  ekidenkoukou_entry();
  ekidenkoukou_race();
}
void spring_day() {
  entry_screen_open = 0;
  ekidenima_entry();
  ekidenima_race();
}
void track_day() {
  entry_screen_open = 0;
  koukou_5000m_entry();
  koukou_5000m_race();
}
void track_computation() {
  koukou_track_compute(koukou_track_5000);
}

void BM_RegionalDay(benchmark::State& s) { run_meet(s, 11, 25, regional_day); }
void BM_NationalDay(benchmark::State& s) { run_meet(s, 12, 25, national_day); }
void BM_SpringDay(benchmark::State& s) { run_meet(s, 3, 15, spring_day); }
void BM_TrackComputation(benchmark::State& s) { run_meet(s, 6, 25, track_computation); }
void BM_TrackTurn(benchmark::State& s) { run_meet(s, 6, 25, track_day); }
BENCHMARK(BM_RegionalDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NationalDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SpringDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TrackComputation)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TrackTurn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
