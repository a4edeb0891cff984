// The previous edition of the spring high-school relay (150 schools, 2,250
// runner slots) reopened as the previous-races menu opens it: the file's
// checks, the read, the elapsed times, the places at every row and the
// best-time ranks; then a redraw of the page in each list mode. The file is in
// the page cache and the tables were filled once before timing.
// Budgets, on one core: opening under 20 ms (median), a redraw in modes 1 and 2
// under 8 ms.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_last_race.h"
#include "race_view/last_race_page.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the high-school relay tests.
#include "../tests/koukou_races/koukou_test_util.cpp"
#include "koukou_bench_world.h"

namespace {

const koukou_relay_desc& D = koukou_relay_ekidenima;

struct edition_bench {
  koukou_game_dir dir;
  bool ok = false;
  edition_bench() {
    koukou_kit_start(2000000000);
    koukou_bench_qualifiers_run(1);
    ekidenima_entry();
    ekidenima_race();
    ok = koukou_read_last_dat(D, 0) && koukou_last_schools == 150;
  }
};

edition_bench& bench_state() {
  static edition_bench b;
  return b;
}

void BM_OpenSpringEdition(benchmark::State& state) {
  if (!bench_state().ok) {
    state.SkipWithError("no spring edition of 150 schools");
    return;
  }
  for (auto _ : state) {
    if (!koukou_read_last_dat(D, 0)) state.SkipWithError("refused");
    last_race_page_enter();
    koukou_view_tables(koukou_last_view_source(D));
    benchmark::DoNotOptimize(koukou_finish_order[0]);
  }
}
BENCHMARK(BM_OpenSpringEdition)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The parts of the opening: the file's checks alone, the build alone.
void BM_OpenChecksOnly(benchmark::State& state) {
  bench_state();
  const char* why = nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(koukou_last_dat_check(D, 0, "data/kako/ekidenima/last.dat", &why));
}
BENCHMARK(BM_OpenChecksOnly)->Unit(benchmark::kMillisecond);
void BM_OpenBuildOnly(benchmark::State& state) {
  bench_state();
  for (auto _ : state) koukou_view_tables(koukou_last_view_source(D));
}
BENCHMARK(BM_OpenBuildOnly)->Unit(benchmark::kMillisecond);

void BM_PageRedraw(benchmark::State& state) {
  if (!bench_state().ok) {
    state.SkipWithError("no spring edition of 150 schools");
    return;
  }
  koukou_read_last_dat(D, 0);
  last_race_page_enter();
  last_view_mode = static_cast<int32_t>(state.range(0));
  last_view_stage = 2;
  last_view_row = 30;
  last_view_span_from = 5;
  last_view_span_to = 25;
  for (auto _ : state) ekidenima_last_race_draw();
}
BENCHMARK(BM_PageRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
