// The university meets: a 10000 m open meet with every university runner
// entered and every runner's log written, and the November qualifier with its
// previous-edition file, each on the holiday in a game folder under /dev/shm;
// the road races: the New-Year qualifier's and the student half's computation
// (the latter with 1,200 entrants) and their whole routines with their files.
// Budgets, on one core: a meet routine under 50 ms; the qualifier's
// computation under 10 ms, the student half's under 30 ms; each road race
// routine under 0.5 s.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "univ_meets/meets.h"
#include "univ_meets/road_race.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/support/relay_test_util.cpp"

namespace {

struct meet_bench {
  relay_game_dir dir;
  meet_bench() {
    relay_kit_start(2000000000);
    build_relay_world(42);
    for (int u = 0; u < UNIV_COUNT; ++u) {
      univ_table[u].seed_ekiden11 = u % 5 == 0 ? 1 : 0;  // eight seeds
      univ_table[u].seed_ekiden01 = u % 4 == 1 ? 1 : 0;  // ten seeds
    }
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

// The road race's entries (unattended) with `per_univ` entrants a university.
void road_entries(const univ_road_desc& d, int per_univ) {
  bench_state();
  game_month = d.team_scoring ? 10 : 3;
  game_day = d.team_scoring ? 15 : 5;
  entry_screen_open = 0;
  if (d.team_scoring) {
    yosen01_entry();
  } else {
    half03_entry();
    int given[UNIV_COUNT] = {};
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& r = senshu_univ_table[i];
      const bool in = r.grade != 0 && given[r.univ_id] < per_univ;
      relay_set_entry(r, d.kind, in ? 0 : NOT_RUN);
      given[r.univ_id] += in;
    }
  }
}

void BM_NewYearQualifierComputation(benchmark::State& state) {
  road_entries(road_yosen01, 12);
  uint32_t seed = 1;
  for (auto _ : state) {
    rand_seed(seed++);
    road_race_compute_all(road_yosen01);
    benchmark::DoNotOptimize(univ_table[0].race_total);
  }
}
BENCHMARK(BM_NewYearQualifierComputation)->Unit(benchmark::kMillisecond);

void BM_StudentHalfComputation1200(benchmark::State& state) {
  road_entries(road_half03, 30);
  uint32_t seed = 1;
  for (auto _ : state) {
    rand_seed(seed++);
    road_race_compute_all(road_half03);
    benchmark::DoNotOptimize(univ_sort_ids[0]);
  }
}
BENCHMARK(BM_StudentHalfComputation1200)->Unit(benchmark::kMillisecond);

void road_routine(benchmark::State& state, const univ_road_desc& d, int per_univ) {
  road_entries(d, per_univ);
  uint32_t seed = 1;
  auto race = [&] {
    rand_seed(seed++);
    event_computed = 0;
    game_mode = MODE_RUNNING;
    univ_road_race(d);
    return event_computed == 1;
  };
  race();  // once untimed: the first run touches its memory for the first time
  for (auto _ : state)
    if (!race()) state.SkipWithError("the race routine did not complete");
}
void BM_NewYearQualifierRoutine(benchmark::State& state) { road_routine(state, road_yosen01, 12); }
BENCHMARK(BM_NewYearQualifierRoutine)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_StudentHalfRoutine1200(benchmark::State& state) { road_routine(state, road_half03, 30); }
BENCHMARK(BM_StudentHalfRoutine1200)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
