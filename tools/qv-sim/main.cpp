// qv-sim: simulates whole seasons of the game without a window.
//
//   qv-sim --dir DIR --seed N --years Y [--all-runner-logs] [--thorny]
//          [--ai-placement PERCENT] [--visit-history] [--checksums FILE|-] [--data GAMEDATA]
//          [--visit-records] [--visit-last-races] [--shots SHOTS]
//   qv-sim --dir DIR --seed N --watch STEM [--watch-year Y] [--orders|--ai|--analysis] [--replay] --shots SHOTS [--data GAMEDATA]
//   qv-sim --dir DIR --seed N --review LIST [--vtr] --shots SHOTS [--data GAMEDATA]
//   qv-sim --continue --dir DIR [--seed N] [--years Y | --turns N] [--visit-history] [--visit-records --shots SHOTS]
//   qv-sim --help
//
// --continue loads the game saved in DIR (an existing game folder, used as it
// is) with つづきから始める, answering and printing every message page up to
// the loaded game, then plays Y school years or N turns on the holiday with the
// yearly checks, and quits (saving) as a player does; the world and the folder
// are checked once more after the quit, at whatever date (every run does so).
// --help prints the usage.
//
// DIR becomes a fresh game folder copied from the shipped game data (a folder
// holding anything but a previous qv-sim folder is refused). The program then
// runs as a player would run it; see sim_run.h. --ai-placement sets the chance
// that a computer university takes the AI stage placement of the New-Year relay
// (正月駅伝区間配置設定) from the MENU before the holiday. --checksums writes the
// checksum list of the finished folder (one "crc32 size path" line a file) to
// FILE, or to standard output after the JSON lines with "-": two runs with the
// same options give the same list.
//
// --visit-records opens the records screen before the quit and records every
// page of it (see sim_records.h); it prints the number of pages visited.
// --visit-last-races then opens the previous edition of every university race
// from the 前回大会 menu and records its pages (see sim_review.h); the totals
// line gains "last_race_pages".
//
// --watch plays the university relay STEM (ekiden10, ekiden11, ekiden01), the
// New-Year qualifier (yosen01), or the high-school relay (yosenkoukou,
// tikutaikai, ekidenkoukou, ekidenima: the player's prefecture's qualifier, his
// region's meet, the national meet, the spring meet), of
// game year Y (default 1; the game starts in April of year 1) to its live view and records each step of a
// fixed key script: a PNG in SHOTS and a JSON line of the page's texts on
// standard output (see sim_watch.h). --analysis adds the time analysis (B) at
// the start and after the finish, its speed graphs and legend, and the rank
// graph (G) to the script. With --replay the relay's previous edition is then
// opened from the 前回大会 menu and replayed with the same key script (with
// --analysis its B and G too).
//
// --review opens the high-school previous editions in LIST (yosenkoukou:P,
// tikutaikai:R, ekidenkoukou, ekidenima) from the 前回大会 menu on the first
// date they are all open, recording the news pages on the way (see sim_review.h);
// with --vtr each edition's replay is played through a key script as well.
// Watching and reviewing end with the world check too (the tables and the log
// files, at the date they stopped on; no save is expected), exit code 3 when
// it fails.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/gamefs.h"
#include "sim_checks.h"
#include "sim_files.h"
#include "sim_review.h"
#include "sim_run.h"
#include "sim_watch.h"
#include "sim_watch_koukou.h"

#ifndef QV_GAMEDATA_DIR
#define QV_GAMEDATA_DIR "gamedata"
#endif

namespace {

// The usage on standard error with the reason and exit code 64, or, asked for
// with --help (no reason), on standard output with exit code 0.
int usage(const char* why) {
  if (why) std::fprintf(stderr, "qv-sim: %s\n", why);
  std::fprintf(why ? stderr : stdout,
               "usage: qv-sim --dir DIR --seed N --years Y [--all-runner-logs] [--thorny]\n"
               "              [--ai-placement PERCENT] [--visit-history] [--checksums FILE|-] [--data GAMEDATA]\n"
               "              [--visit-records] [--visit-last-races] [--shots SHOTS]\n"
               "       qv-sim --dir DIR --seed N --watch STEM [--watch-year Y] [--orders|--ai|--analysis] [--replay] --shots SHOTS [--data GAMEDATA]\n"
               "       qv-sim --dir DIR --seed N --review LIST [--vtr] --shots SHOTS [--data GAMEDATA]\n"
               "       qv-sim --continue --dir DIR [--seed N] [--years Y | --turns N] [--visit-history]\n"
               "              [--visit-records --shots SHOTS]\n"
               "       qv-sim --help\n");
  return why ? 64 : 0;
}

bool parse_number(const char* text, long long lo, long long hi, long long& value) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  value = v;
  return true;
}

// A watch or review run that ended well ends with the world check, as every
// run does: exit code 3 when it fails.
int checked_at_the_end(int rc) {
  if (rc != 0) return rc;
  game_background_wait();
  const std::string broken = sim_check_world_and_files(sim_list_files("."), false);
  if (broken.empty()) return 0;
  std::fprintf(stderr, "qv-sim: invariant broken at the end of the run: %s\n", broken.c_str());
  return 3;
}

// A continued game: the folder is used as it is (it must be there).
int continue_main(sim_options options, bool have_dir, bool have_years, bool watching, bool visit_records,
                  const std::string& shots) {
  if (!have_dir) return usage("--continue needs --dir");
  if (watching) return usage("--continue goes without --watch");
  if (have_years && options.turns > 0) return usage("--years or --turns, not both");
  if (!have_years) options.years = 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string dir = fs::absolute(options.dir, ec).lexically_normal().string();
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "qv-sim: no game folder %s\n", dir.c_str());
    return 2;
  }
  if (visit_records) options.visit_records = fs::absolute(shots, ec).lexically_normal().string();
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "qv-sim: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
    return 2;
  }
  options.dir = dir;
  return sim_run(options, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  sim_options options;
  std::string checksums, gamedata = QV_GAMEDATA_DIR;
  watch_options watch;
  std::string review;
  bool have_dir = false, have_seed = false, have_years = false, visit_records = false, visit_last_races = false, vtr = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long n = 0;
    if (arg == "--help" || arg == "-h") return usage(nullptr);
    if (arg == "--dir" && value) {
      options.dir = value;
      have_dir = !options.dir.empty();
      ++i;
    } else if (arg == "--seed" && value) {
      if (!parse_number(value, 0, UINT32_MAX, n)) return usage("--seed takes a number 0..4294967295");
      options.seed = static_cast<uint32_t>(n);
      have_seed = true;
      ++i;
    } else if (arg == "--years" && value) {
      if (!parse_number(value, 1, 10000, n)) return usage("--years takes a number 1..10000");
      options.years = static_cast<int>(n);
      have_years = true;
      ++i;
    } else if (arg == "--ai-placement" && value) {
      if (!parse_number(value, 0, 100, n)) return usage("--ai-placement takes a number 0..100");
      options.ai_placement = static_cast<int>(n);
      ++i;
    } else if (arg == "--checksums" && value) {
      checksums = value;
      ++i;
    } else if (arg == "--data" && value) {
      gamedata = value;
      ++i;
    } else if (arg == "--watch" && value) {
      watch.stem = value;
      if (watch.stem != "ekiden10" && watch.stem != "ekiden11" && watch.stem != "ekiden01" && watch.stem != "yosen01" &&
          !koukou_watch_stem(watch.stem))
        return usage("--watch takes ekiden10, ekiden11, ekiden01, yosen01, yosenkoukou, tikutaikai, ekidenkoukou or ekidenima");
      ++i;
    } else if (arg == "--review" && value) {
      review = value;
      std::string why;
      if (!sim_review_parse(review, why)) return usage(("--review: " + why).c_str());
      ++i;
    } else if (arg == "--watch-year" && value) {
      if (!parse_number(value, 1, 40, n)) return usage("--watch-year takes a game year 1..40");
      watch.year = static_cast<int>(n);
      ++i;
    } else if (arg == "--shots" && value) {
      watch.shots = value;
      ++i;
    } else if (arg == "--continue") {
      options.continue_game = true;
    } else if (arg == "--turns" && value) {
      if (!parse_number(value, 1, 36 * 50, n)) return usage("--turns takes a number 1..1800");
      options.turns = static_cast<int>(n);
      ++i;
    } else if (arg == "--vtr") {
      vtr = true;
    } else if (arg == "--visit-records") {
      visit_records = true;
    } else if (arg == "--visit-last-races") {
      visit_last_races = true;
    } else if (arg == "--orders") {
      watch.orders = true;
    } else if (arg == "--ai") {
      watch.ai = true;
    } else if (arg == "--analysis") {
      watch.analysis = true;
    } else if (arg == "--replay") {
      watch.replay = true;
    } else if (arg == "--all-runner-logs") {
      options.all_runner_logs = true;
    } else if (arg == "--thorny") {
      options.thorny = true;
    } else if (arg == "--visit-history") {
      options.visit_history = true;
    } else {
      return usage(("unknown or incomplete option " + arg).c_str());
    }
  }
  const bool watching = !watch.stem.empty();
  if (watching && watch.shots.empty()) return usage("--watch needs --shots");
  if (visit_records && (watching || watch.shots.empty())) return usage("--visit-records needs --shots and no --watch");
  if (visit_last_races && (watching || watch.shots.empty() || options.continue_game))
    return usage("--visit-last-races needs --shots and no --watch or --continue");
  if ((watch.orders || watch.ai) && (watch.stem != "ekiden01" || (watch.orders && watch.ai)))
    return usage("--orders or --ai goes with --watch ekiden01");
  if (watch.analysis && (watch.stem.empty() || watch.stem == "yosen01" || koukou_watch_stem(watch.stem) || watch.orders || watch.ai))
    return usage("--analysis goes with --watch ekiden10, ekiden11 or ekiden01, without --orders or --ai");
  if (watch.replay && (watch.orders || watch.ai || watch.stem.empty() || watch.stem == "yosen01" ||
                       koukou_watch_stem(watch.stem)))
    return usage("--replay goes with --watch ekiden10, ekiden11 or ekiden01, without --orders or --ai");
  const bool reviewing = !review.empty();
  if (reviewing && (watching || visit_records || visit_last_races || watch.shots.empty()))
    return usage("--review needs --shots and no --watch or --visit-records");
  if (vtr && !reviewing) return usage("--vtr goes with --review");
  if (options.continue_game) return continue_main(options, have_dir, have_years, watching, visit_records, watch.shots);
  if (options.turns > 0) return usage("--turns goes with --continue");
  if (!have_dir || !have_seed || (!have_years && !watching && !reviewing)) return usage("--dir, --seed and --years are required");

  namespace fs = std::filesystem;
  std::error_code ec;
  std::string dir = fs::absolute(options.dir, ec).lexically_normal().string();
  if (!checksums.empty() && checksums != "-") checksums = fs::absolute(checksums, ec).string();
  if (watching || reviewing) watch.shots = fs::absolute(watch.shots, ec).lexically_normal().string();
  if (visit_records) options.visit_records = fs::absolute(watch.shots, ec).lexically_normal().string();
  if (visit_last_races) options.visit_last_races = fs::absolute(watch.shots, ec).lexically_normal().string();
  if (options.visit_history && !watching && !watch.shots.empty())
    options.univ_history_shots = fs::absolute(watch.shots, ec).lexically_normal().string();
  std::string error;
  if (!sim_prepare_folder(dir, fs::absolute(gamedata, ec).string(), error)) {
    std::fprintf(stderr, "qv-sim: %s\n", error.c_str());
    return 2;
  }
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "qv-sim: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
    return 2;
  }
  options.dir = dir;
  if (reviewing) return checked_at_the_end(sim_review({options, review, watch.shots, vtr}, stdout));
  if (watching) {
    watch.sim = options;
    return checked_at_the_end(sim_watch(watch, stdout));
  }
  int rc = sim_run(options, stdout);
  if (rc != 0 || checksums.empty()) return rc;

  game_background_wait();
  std::string list = sim_checksum_list(".");
  FILE* f = checksums == "-" ? stdout : std::fopen(checksums.c_str(), "w");
  if (!f || std::fwrite(list.data(), 1, list.size(), f) != list.size() || (f != stdout && std::fclose(f) != 0)) {
    std::fprintf(stderr, "qv-sim: cannot write the checksum list to %s\n", checksums.c_str());
    return 2;
  }
  std::fflush(stdout);
  return 0;
}
