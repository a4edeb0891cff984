// libFuzzer target for the readers behind the history pages and the save's
// commit record (the first byte picks which; the rest is the file):
//   0: the save's commit record, completed or refused by start-up recovery
//      over a folder of saved files and their .tmp copies;
//   1: the comparison records of a relay;
//   2: the weather log behind the race-day weather line of the news;
//   3: a high-school school summary, drawn as the last-edition page;
//   4: a high-school meet summary, drawn as the overall result page;
//   5: a high-school stage top ten;
//   6: the winners file of a relay, drawn as the all-winners page.
// No crash and no read past a file's bytes (each file is an exact-size copy);
// the recovery renames only the files it was given, never leaves a .tmp of
// them and keeps every such file old or new; a comparison-records file that is
// not whole or holds what no record holds leaves no record; the drawn pages
// stop inside their tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_views/koukou_history.h"
#include "race/race.h"
#include "records/records_screen.h"
#include "screens/news.h"
#include "test_support.h"
#include "world/world_tables.h"

namespace fs = std::filesystem;

namespace {

const std::string& folder() {
  static qvtest::temp_dir dir("qv_fuzz_pages");  // removed as the fuzzer exits
  static const std::string path = dir.path();
  return path;
}

void put(const char* relative, const uint8_t* data, size_t size) {
  const fs::path p = fs::path(folder()) / relative;
  fs::create_directories(p.parent_path());
  qvtest::write_file(p.string(), std::string(reinterpret_cast<const char*>(data), size));
}
std::string get(const char* relative) {
  const fs::path p = fs::path(folder()) / relative;
  return fs::exists(p) ? qvtest::read_file(p.string()) : std::string("(none)");
}

// Three saved files, each with a .tmp copy; the record is the input.
void commit_record(const uint8_t* data, size_t size) {
  const std::vector<std::string> files = {"save/save3.dat", "save/save4.dat", "save/race_files.dat"};
  for (const std::string& f : files) {
    put(f.c_str(), reinterpret_cast<const uint8_t*>("old"), 3);
    put((f + ".tmp").c_str(), reinterpret_cast<const uint8_t*>("new"), 3);
  }
  put("save/other.dat.tmp", reinterpret_cast<const uint8_t*>("x"), 1);  // not the recovery's
  put("save/commit.dat", data, size);
  const bool done = game_commit_recover("save/commit.dat", files);
  for (const std::string& f : files) {
    const std::string now = get(f.c_str());
    if (now != "old" && now != "new") std::abort();
    if (fs::exists(fs::path(folder()) / (f + ".tmp"))) std::abort();
  }
  if (get("save/other.dat.tmp") != "x") std::abort();
  if (done && fs::exists(fs::path(folder()) / "save/commit.dat")) std::abort();
}

void comparison_records(const uint8_t* data, size_t size) {
  put("data/kako/ekiden10/hikakukiroku.dat", data, size);
  ++turn_serial;
  const bool loaded = hikakukiroku_load_path("data/kako/ekiden10/hikakukiroku.dat");
  if (loaded && size != sizeof hikakukiroku) std::abort();
  if (!loaded && (hikakukiroku.meet_record_year != 0 || hikakukiroku.stage_record_years[0] != 0)) std::abort();
  if (!loaded) return;
  // what is used holds record times and years not after this one
  for (int k = 0; k < MAX_STAGES; ++k) {
    if (hikakukiroku.stage_record_years[k] < 0 || hikakukiroku.stage_record_years[k] > game_year) std::abort();
    for (int r = 0; r < MAX_ROWS; ++r)
      if (!(hikakukiroku.stage_record_rows[k][r] > 0.0 && hikakukiroku.stage_record_rows[k][r] <= NO_RACE_TIME_F))
        std::abort();
  }
}

void weather_line(const uint8_t* data, size_t size) {
  if (size < 1) return;
  put("data/tenki/tenki.dat", data + 1, size - 1);
  const int32_t month = 1 + data[0] % 12, day = data[0] & 0x10 ? 15 : 5;
  if (!race_day_weather_line(2, month, day)) std::abort();
}

void school_summary(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const int32_t kind = data[0] % 4;
  const int32_t school = 0;
  char path[128];
  const koukou_relay_desc* relays[4] = {&koukou_relay_yosenkoukou, &koukou_relay_ekidenkoukou, &koukou_relay_tikutaikai,
                                        &koukou_relay_ekidenima};
  koukou_history_path(*relays[kind], relays[kind]->school_file, school, path, sizeof path);
  put(path, data + 1, size - 1);
  koukou_last_summary_draw(school, kind);
}

void meet_summary(const uint8_t* data, size_t size, bool top10) {
  if (size < 2) return;
  const int32_t kind = data[0] % 4;
  const koukou_relay_desc* relays[4] = {&koukou_relay_yosenkoukou, &koukou_relay_ekidenkoukou, &koukou_relay_tikutaikai,
                                        &koukou_relay_ekidenima};
  const koukou_relay_desc& d = *relays[kind];
  char path[128];
  koukou_history_path(d, top10 ? d.top10_file : d.meet_file, 0, path, sizeof path);
  put(path, data + 1, size - 1);
  if (top10) {
    int32_t year = 0;
    koukou_read_top10(d, 0, &year);
  } else {
    koukou_last_results_draw(0, kind);
  }
}

void winners(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const int side = data[0] & 1;
  put(side == 0 ? "data/kako/ekidenkoukou/rekidaiyuushou.dat" : "data/kako/ekiden01/rekidaiyuushou.dat", data + 1,
      size - 1);
  records_page = data[0] >> 1;
  for (int c = 0; c < RECORDS_CATEGORIES; ++c) {
    const char* label = records_category_label(side, c);
    if (label && std::strstr(label, "歴代全優勝校")) records_page_body(side, c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    game_set_root(folder().c_str());
    game_year = 3;  // every history page open
    game_month = 4;
    game_day = 5;
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  switch (data[0] % 7) {
    case 0: commit_record(data + 1, size - 1); break;
    case 1: comparison_records(data + 1, size - 1); break;
    case 2: weather_line(data + 1, size - 1); break;
    case 3: school_summary(data + 1, size - 1); break;
    case 4: meet_summary(data + 1, size - 1, false); break;
    case 5: meet_summary(data + 1, size - 1, true); break;
    default: winners(data + 1, size - 1); break;
  }
  return 0;
}
