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

// A complete game folder as shipped (the start-up checks every shipped file
// and stops at a page of its own when one is missing).
struct bench_folder : qvtest::game_dir {
  bench_folder() : game_dir("qv_bench_newgame", {"data", "settei"}, true) {}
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

bool start_up() {
  prepare_run();
  wait_text("新規スタート");
  game_start();
  return !guard_tripped() && steps_left() == 0;
}

bool new_game() {
  prepare_run();
  qvtest::script_easy_new_game();
  game_start();
  return !guard_tripped() && steps_left() == 0 && game_screen == SCREEN_NEWS && game_year == 1;
}

// Runs `run` once untimed (its first touch of the world's memory), then times it.
void timed(benchmark::State& state, bool (*run)(), const char* failure) {
  bench_folder folder;
  bool ok = run();
  for (auto _ : state)
    if (!ok || !(ok = run())) {
      state.SkipWithError(failure);
      break;
    }
  use(false);
}

void BM_StartUpOnly(benchmark::State& state) { timed(state, start_up, "the MENU was not reached"); }
void BM_WholeNewGameFromTheMenu(benchmark::State& state) { timed(state, new_game, "the news screen was not reached"); }

}  // namespace

BENCHMARK(BM_StartUpOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WholeNewGameFromTheMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
