// save_game and load_game of a real game folder after two simulated school
// years (the seasons run headless as qv-sim runs them: every history file is
// there) against a plain sequential write and read of the same byte count, in
// the same run and the same folder (under /dev/shm when present, or
// $QV_BENCH_DIR). Budget: each within 1.3 times its plain counterpart, also on
// disk (QV_BENCH_DIR on a disk-backed folder: the save is one commit of .tmp
// files written once through the page cache, synced at the end, with the old
// files released off the caller's path), the load from the disk within twice
// its plain counterpart (see load_bench); peak memory of the program under
// 1.2 GB (max_rss_mb). Every benchmark runs its routine once before it is
// timed.
#include <benchmark/benchmark.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "sim_files.h"
#include "sim_run.h"
#include "world/history_lengths.h"
#include "world/save_load_internal.h"
#include "world/world.h"

namespace {

struct bench_world {
  std::string dir;
  size_t total = 0;  // bytes of a complete save, its history lengths included
  std::vector<char> lengths;  // as many bytes as the history lengths' text

  bench_world() {
    const char* env = std::getenv("QV_BENCH_DIR");
    std::string base = env ? env : (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    std::string tmpl = base + "/qv_bench_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    std::error_code made;
    std::filesystem::create_directories(base, made);
    if (!::mkdtemp(buf.data())) {
      std::fprintf(stderr, "cannot make a folder under %s: %s\n", base.c_str(), std::strerror(errno));
      std::exit(1);
    }
    dir = buf.data();
    // two school years of the real program, saved at the end of each
    std::string error;
    sim_options options;
    options.dir = dir;
    options.years = 2;
    if (!sim_prepare_folder(dir, std::string(QV_SOURCE_DIR) + "/gamedata", error) || ::chdir(dir.c_str()) != 0) {
      std::fprintf(stderr, "cannot prepare %s: %s\n", dir.c_str(), error.c_str());
      std::exit(1);
    }
    FILE* quiet = std::fopen("/dev/null", "w");
    if (sim_run(options, quiet) != 0) {
      std::fprintf(stderr, "the two simulated years did not complete\n");
      std::exit(1);
    }
    std::fclose(quiet);
    game_set_root(dir);
    for (int f = 0; f < SAVE_FILE_COUNT; ++f)
      for (const save_block_info& b : save_blocks(f)) total += b.size;
    for (int f = 0; f < SETTEI_FILE_COUNT; ++f)
      for (const save_block_info& b : settei_blocks(f)) total += b.size;
    lengths.assign(history_lengths_text().size(), 'h');
    total += lengths.size();
    game_mode = MODE_RUNNING;
    vacation_active = 1;  // no progress page
    kit_headless::use(true);
    kit_start();
    kit_headless::record_frames(0);
    kit_headless::wait_pumps(1 << 30);
    warm_up();
  }
  // Fault in the memory of two complete saves side by side (the old save and
  // the new one) once, so that the first benchmark does not pay for it.
  void warm_up();
  ~bench_world() {
    kit_end();
    game_set_root("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

bench_world& world() {
  static bench_world w;
  return w;
}

void report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(world().total));
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  state.counters["max_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// The plain copy: the same bytes, from the same memory, in one file (`h`
// stands for the history lengths' text; the world's own, but passed in, as
// the world's warm-up writes it before the world is ready).
void plain_write(const std::string& path, const std::vector<char>& h) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    for (const save_block_info& b : save_blocks(f))
      if (b.data && ::write(fd, b.data, b.size) != static_cast<ssize_t>(b.size)) std::abort();
  if (::write(fd, h.data(), h.size()) != static_cast<ssize_t>(h.size())) std::abort();
  ::fsync(fd);
  ::close(fd);
}

// Drops a file's cached pages, so that the next read comes from the disk
// (nothing is dropped in /dev/shm, where the pages are the file).
void drop_cached(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

void drop_cached_save() {
  for (int f = 0; f < SAVE_FILE_COUNT; ++f) drop_cached(game_path(save_file_path(f)));
}

void plain_read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    for (const save_block_info& b : save_blocks(f))
      if (b.data && ::read(fd, b.data, b.size) != static_cast<ssize_t>(b.size)) std::abort();
  std::vector<char>& h = world().lengths;
  if (::read(fd, h.data(), h.size()) != static_cast<ssize_t>(h.size())) std::abort();
  ::close(fd);
}

void bench_world::warm_up() {
  plain_write(dir + "/warm1.dat", lengths);
  plain_write(dir + "/warm2.dat", lengths);
  std::filesystem::remove(dir + "/warm1.dat");
  std::filesystem::remove(dir + "/warm2.dat");
}

void BM_save_game(benchmark::State& state) {
  world();
  if (!save_game()) state.SkipWithError("save_game failed");
  for (auto _ : state)
    if (!save_game()) state.SkipWithError("save_game failed");
  report(state);
}

void BM_plain_write(benchmark::State& state) {
  std::string path = world().dir + "/plain.dat";
  plain_write(path, world().lengths);
  for (auto _ : state) plain_write(path, world().lengths);
  report(state);
}

// A load of files in the page cache (a second load, or a save read back),
// and one from the disk (the program's first load: the save is written
// around the cache). From the disk the checks made before anything is changed
// read the files once and the load then reads them from the cache, so the
// cold load is held to twice its plain counterpart, the warm one to 1.3 times.
void load_bench(benchmark::State& state, bool cold) {
  world();
  if (!save_game()) state.SkipWithError("save_game failed");
  load_game();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      drop_cached_save();
      state.ResumeTiming();
    }
    load_game();
    if (load_failed) state.SkipWithError("load_game failed");
  }
  report(state);
}

void plain_read_bench(benchmark::State& state, bool cold) {
  std::string path = world().dir + "/plain.dat";
  plain_write(path, world().lengths);
  plain_read(path);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      drop_cached(path);
      state.ResumeTiming();
    }
    plain_read(path);
  }
  report(state);
}

void BM_load_game(benchmark::State& state) { load_bench(state, false); }
void BM_plain_read(benchmark::State& state) { plain_read_bench(state, false); }
void BM_load_game_cold(benchmark::State& state) { load_bench(state, true); }
void BM_plain_read_cold(benchmark::State& state) { plain_read_bench(state, true); }

// The checks made before reading, the records' index fields on disk
// included (part of BM_load_game).
void BM_load_check(benchmark::State& state) {
  world();
  if (!save_game()) state.SkipWithError("save_game failed");
  std::string problem;
  if (!load_check_files(&problem) || !load_check_records(&problem, true)) state.SkipWithError(problem.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    drop_cached_save();
    state.ResumeTiming();
    if (!load_check_files(&problem) || !load_check_records(&problem, true)) state.SkipWithError(problem.c_str());
  }
}

BENCHMARK(BM_save_game)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_plain_write)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_load_game)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_plain_read)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_load_game_cold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_plain_read_cold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_load_check)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
