// The turn of 25 March as the holiday runs it: the school-year turnover
// without the recruiting pages (graduates, archive, lotteries, 8705 new
// first-years and 9105 log files), then the ordinary turn (in year 1, so
// without the yearly save that follows it from year 2 on). Each iteration
// starts from a freshly built world; the game folder is in /dev/shm when
// there is one. Budget: under 2 s on one core.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/season/season_world.cpp"
#include "kit/headless.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "season/turn.h"
#include "world/world.h"

namespace {

struct bench_world {
  season_temp_folder folder;
  bench_world() {
    kit_headless::use();
    kit_headless::reset();
    kit_headless::set_guard(4000000000ull, 0);
    kit_headless::record_frames(0);
    set_screen_mode(1024, 768, 16, 60);
    kit_start();
    font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
    font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
    game_set_root(folder.path());
    game_make_dirs("data/r");
    game_make_dirs("data/name");
    for (const char* part : {"data/name/name_mae.dat", "data/name/name_ato.dat"})
      std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "gamedata" / part, folder.file(part),
                                 std::filesystem::copy_options::overwrite_existing);
    kit_headless::wait_pumps(2000000000);
  }
};

bench_world& world() {
  static bench_world w;
  return w;
}

void set_up_march_turn() {
  season_world_build(2024);
  game_year = 1;  // the new school year's save (from year 2 on) belongs to the save benchmark
  game_month = 3;
  game_day = 25;
  vacation_active = 1;
  vacation_until_year = 99;
  vacation_until_month = 12;
  game_mode = MODE_PROCESS_TURN;
}

void BM_MarchTurnOnHoliday(benchmark::State& state) {
  world();
  for (auto _ : state) {
    state.PauseTiming();
    set_up_march_turn();
    state.ResumeTiming();
    process_turn();
    if (game_mode != MODE_RUNNING || game_month != 4) {
      state.SkipWithError("the turn did not complete");
      break;
    }
  }
}

void BM_TurnoverAlone(benchmark::State& state) {
  world();
  for (auto _ : state) {
    state.PauseTiming();
    set_up_march_turn();
    state.ResumeTiming();
    school_year_turnover();
    if (game_mode != MODE_PROCESS_TURN) {
      state.SkipWithError("the turnover stopped");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_MarchTurnOnHoliday)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_TurnoverAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
