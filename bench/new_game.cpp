// A whole new game, headless, from the title MENU to the news screen: the
// world set-up, both entrant lotteries, the easy start's pre-season growth of
// every runner, the rankings, the emptied history files and the first
// chronicle lines. The program's own start-up is measured alone as well, so
// the new game's share is the difference. The game folder is in /dev/shm
// when there is one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame/frame.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "test_support.h"
#include "world/world_tables.h"

namespace fs = std::filesystem;
using namespace kit_headless;

namespace {

// The shipped names and start tables in a scratch game folder.
struct bench_folder : qvtest::game_dir {
  bench_folder()
      : game_dir("qv_bench_newgame", {"data/name", "data/meisei", "data/ikuseiryoku", "settei/windowmode.dat"}) {}
};

void prepare_run() {
  use();
  reset();
  set_guard(4000000000ull, 0);
  record_frames(0);
  rand_seed(2024);
  game_mode = MODE_TITLE;
  game_screen = SCREEN_MENU;
  wait_text("Hit Any Key");
  key(DIK_SPACE);
}

void BM_StartUpOnly(benchmark::State& state) {
  bench_folder folder;
  for (auto _ : state) {
    prepare_run();
    wait_text("新規スタート");
    game_start();
    if (guard_tripped() || steps_left() != 0) {
      state.SkipWithError("the MENU was not reached");
      break;
    }
  }
  use(false);
}

void BM_WholeNewGameFromTheMenu(benchmark::State& state) {
  bench_folder folder;
  for (auto _ : state) {
    prepare_run();
    qvtest::script_easy_new_game();
    game_start();
    if (guard_tripped() || steps_left() != 0 || game_screen != SCREEN_NEWS || game_year != 1) {
      state.SkipWithError("the news screen was not reached");
      break;
    }
  }
  use(false);
}

}  // namespace

BENCHMARK(BM_StartUpOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WholeNewGameFromTheMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
