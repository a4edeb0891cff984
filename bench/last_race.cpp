// The previous editions of the university races as the 前回大会 menu opens
// them: the compact New-Year relay file (13.1 MB) loaded, checked and its rank
// tables rebuilt; the student half's full file (88.4 MB) loaded and checked;
// a redraw of the review page in each list mode (mode 1 sorts 1,600 runners).
// The game folder is in memory (/dev/shm) and the files in the page cache.
// Budgets, on one core: the New-Year load under 20 ms, the student half's
// under 80 ms, a redraw under 8 ms.
#include <benchmark/benchmark.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "race_view/last_race_page.h"
#include "univ_ekiden/relay.h"
#include "univ_ekiden/relay_results.h"
#include "univ_ekiden/relay_view.h"
#include "univ_replay/last_race_univ.h"
#include "world/world.h"

// The seeded world and the temporary game folder of the relay tests.
#include "../tests/support/relay_test_util.cpp"

namespace {

struct edition_bench {
  relay_game_dir dir;
  bool ok = false;
  edition_bench() {
    relay_kit_start(2000000000);
    build_relay_world(42);
    game_mode = MODE_RUNNING;
    game_flags[GF_COMPACT_LAST_DAT] = 1;
    load_course_relay(relay_ekiden01);
    place_all_entries(relay_ekiden01);
    vacation_active = 1;
    event_computed = 0;
    rand_seed(1);
    univ_ekiden_race(relay_ekiden01);
    vacation_active = 0;
    // the student half of every runner, in the full form it is always written in
    game_make_dirs("data/kako/half03");
    for (senshu_univ_rec& r : senshu_univ_table) relay_set_entry(r, URACE_HALF03, 0);
    ok = game_mode == MODE_RUNNING && file_size(game_path("data/kako/ekiden01/last.dat")) == last_dat_size(200) &&
         write_last_dat("half03", URACE_HALF03, 0) &&
         file_size(game_path("data/kako/half03/last.dat")) == last_dat_size(SENSHU_UNIV_COUNT) &&
         load_last_race_univ(1);
  }
};

edition_bench& bench_state() {
  static edition_bench b;
  return b;
}

void BM_LoadCompactNewYear(benchmark::State& state) {
  if (!bench_state().ok) {
    state.SkipWithError("no New-Year edition");
    return;
  }
  for (auto _ : state) {
    if (!load_last_race_univ(1)) state.SkipWithError("refused");
    const relay_view_source last = relay_last_source(relay_ekiden01);
    relay_close_rank_transition(last);
    relay_close_best_time_ranks(last);
    benchmark::DoNotOptimize(rank_transition_table[0]);
  }
}
BENCHMARK(BM_LoadCompactNewYear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadFullHalf03(benchmark::State& state) {
  if (!bench_state().ok) {
    state.SkipWithError("no student half edition");
    return;
  }
  for (auto _ : state) {
    if (!load_last_race_univ(103)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(last_senshu_univ_table[0].grade);
  }
}
BENCHMARK(BM_LoadFullHalf03)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReviewRedraw(benchmark::State& state) {
  if (!bench_state().ok || !load_last_race_univ(1)) {
    state.SkipWithError("no New-Year edition");
    return;
  }
  last_view_stage = 4;
  last_view_row = 100;
  last_view_mode = static_cast<int32_t>(state.range(0));
  last_view_span_from = 20;
  last_view_span_to = 90;
  last_race_page_enter();
  last_view_page_runner = last_view_page_span = 1;
  for (auto _ : state) {
    ekiden01_last_race_draw();
    benchmark::DoNotOptimize(univ_sort_ids[0]);
  }
}
BENCHMARK(BM_ReviewRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
