// The records screen's pages: each of the 50 pages built and rasterised from
// the runner tables (the 26,115 high-school runners on the current-best and
// average pages), and 歴代全優勝校 over winners files of 100 editions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "records/records_screen.h"
#include "test_support.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

// Runner tables with times of their own and every slot a runner.
void fill_world() {
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    senshu_koukou_rec& r = senshu_koukou_table[id];
    r.grade = 1 + id % 3;
    r.koukou_id = id % KOUKOU_COUNT;
    r.best_1500 = 230.0 + (id * 13) % 90 + 0.5;
    r.best_5000 = 850.0 + (id * 29) % 400 + 0.5;
    r.best_10000 = 1800.0 + (id * 31) % 600 + 0.5;
  }
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_rec& r = senshu_univ_table[id];
    r.grade = 1 + id % 4;
    r.univ_id = id % UNIV_COUNT;
    r.best_5000 = r.latest_5000 = 820 + (id * 37) % 200;
    r.best_10000 = r.latest_10000 = 1700 + (id * 53) % 300;
    r.best_half = r.latest_half = 3700 + (id * 71) % 400;
  }
  // One winner an edition, as the relays leave the place histories.
  for (int k = 0; k < KOUKOU_COUNT; ++k)
    for (race_place_history_entry& h : koukou_table[k].race_place_history)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) h.place[e] = (k + e) % 58 == 0 ? 0 : (k + e) % 58 < 50 ? 1 : -1;
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (race_place_history_entry& h : univ_table[u].race_place_history)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) h.place[e] = (u + e) % 40 == 0 ? 0 : 1;
}

struct bench_kit {
  qvtest::temp_dir dir{"qv_bench_records"};
  int font = 0;
  bench_kit() {
    kit_headless::use();
    set_screen_mode(1024, 768, 16, 60);
    kit_start();
    font16 = font = CreateFontToHandle(nullptr, 16, -1);
    game_set_root(dir.path());
    game_mode = MODE_RUNNING;
    kit_headless::wait_pumps(1000000000);  // the window stays open while the winners pages pump
    fill_world();
  }
  ~bench_kit() {
    game_set_root("");
    kit_end();
  }
};

void BM_RecordsPage(benchmark::State& state) {
  bench_kit k;
  const int side = static_cast<int>(state.range(0)), category = static_cast<int>(state.range(1));
  for (auto _ : state) {
    clear_frame();
    records_page_body(side, category);
    benchmark::DoNotOptimize(kit::render_current().px[0]);
  }
}
void every_page(benchmark::internal::Benchmark* b) {
  for (int side = 0; side < 2; ++side)
    for (int c = 0; c < RECORDS_CATEGORIES; ++c) b->Args({side, c});
}
BENCHMARK(BM_RecordsPage)->Apply(every_page)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_AllTimeWinnersOfHundredEditions(benchmark::State& state) {
  bench_kit k;
  for (const char* relay : {"ekiden10", "ekiden11", "ekiden01"}) {
    std::string bytes;
    for (int y = 1; y <= 100; ++y) {
      rekidaiyuushou_rec r{};
      r.year = y + (std::string(relay) == "ekiden01" ? 1 : 0);  // January: the next calendar year
      std::snprintf(r.winner, sizeof r.winner, "大学%02d", y % 40);
      r.total = 39000.0 + y;
      bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    qvtest::write_file(k.dir.file(std::string("data/kako/") + relay + "/rekidaiyuushou.dat"), bytes);
  }
  game_year = 101;
  records_page = 4;  // school years 81..100: every record read
  for (auto _ : state) {
    clear_frame();
    records_page_body(1, 21);
    benchmark::DoNotOptimize(kit::render_current().px[0]);
  }
  // 20 school years in each of the three columns: every record was read.
  if (kit_headless::page().texts.size() != 4 + 20 * 7 || game_mode != MODE_RUNNING)
    state.SkipWithError(("the page did not show the 20 school years of every column: " + std::to_string(kit_headless::page().texts.size()) + " texts, mode " + std::to_string(game_mode)).c_str());
  records_page = 0;
}
BENCHMARK(BM_AllTimeWinnersOfHundredEditions)->Unit(benchmark::kMillisecond);

}  // namespace
