// The turn of 25 March as the holiday runs it: the school-year turnover
// without the recruiting pages (graduates, archive, lotteries, 8705 new
// first-years and 9105 log files), then the ordinary turn (in year 1, so
// without the yearly save that follows it from year 2 on). Each iteration
// starts from a freshly built world; the game folder is in /dev/shm when
// there is one. Budget: under 2 s on one core. BM_MarchTurnWithSave is the
// same turn from year 2 on, with the yearly save that ends it, in
// $QV_BENCH_DIR when set (a disk-backed folder): under 2 s on disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

void BM_MarchTurnWithSave(benchmark::State& state) {
  namespace fs = std::filesystem;
  world();
  const char* env = std::getenv("QV_BENCH_DIR");
  const std::string root = env ? std::string(env) + "/qv_march" : world().folder.path();
  if (env) {
    for (const char* dir : {"data/r", "data/name", "data/tenki", "data/kako", "save", "settei"})
      fs::create_directories(fs::path(root) / dir);
    for (const char* part : {"data/name/name_mae.dat", "data/name/name_ato.dat"})
      fs::copy_file(fs::path(QV_SOURCE_DIR) / "gamedata" / part, fs::path(root) / part,
                    fs::copy_options::overwrite_existing);
    game_set_root(root);
  }
  for (auto _ : state) {
    state.PauseTiming();
    set_up_march_turn();
    game_year = 2;
    state.ResumeTiming();
    process_turn();
    if (game_mode != MODE_RUNNING || game_month != 4 || save_failed != 0) {
      state.SkipWithError("the turn or its save did not complete");
      break;
    }
  }
  game_set_root(world().folder.path());
  if (env) fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_MarchTurnWithSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_MarchTurnOnHoliday)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_TurnoverAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
