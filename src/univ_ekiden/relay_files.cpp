// History files of the university relays: the previous edition (last.dat), the
// comparison records, the time-loss files, the winners list, and the loader of
// the previous edition of every university race.
#include "univ_ekiden/relay_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <cmath>
#include <string>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "world/world.h"

namespace {

std::string relay_path(const univ_relay_desc& d, const char* file) {
  return std::string("data/kako/") + d.stem + "/" + file;
}

constexpr long long LAST_HEADER = LAST_DAT_HEADER_BYTES;
constexpr long long LAST_TAIL = sizeof(univ_rec) * UNIV_COUNT + 4 + sizeof kukan_shin_flags;
static_assert(LAST_HEADER == 48096);

}  // namespace

// ---- comparison records --------------------------------------------------------------

void hikakukiroku_load(const univ_relay_desc& d) { hikakukiroku_load_path(relay_path(d, "hikakukiroku.dat").c_str()); }
bool hikakukiroku_save(const univ_relay_desc& d) { return hikakukiroku_save_path(relay_path(d, "hikakukiroku.dat").c_str()); }
bool hikakukiroku_keep(const univ_relay_desc& d) {
  return hikakukiroku_keep_path(relay_path(d, "hikakukiroku_last.dat").c_str());
}
void hikakukiroku_restore(const univ_relay_desc& d) {
  hikakukiroku_restore_path(relay_path(d, "hikakukiroku_last.dat").c_str());
}

bool univ_relay_reset_comparison_files() {
  bool ok = true;
  const univ_relay_desc* relays[3] = {&relay_ekiden01, &relay_ekiden10, &relay_ekiden11};
  hikakukiroku_reset();
  for (const univ_relay_desc* d : relays) {
    std::string dir = std::string("data/kako/") + d->stem;
    if (!game_make_dirs(dir.c_str())) {
      ok = false;
      continue;
    }
    game_block b{&hikakukiroku, sizeof hikakukiroku};
    for (const char* name : {"hikakukiroku.dat", "hikakukiroku_last.dat"}) {
      std::string path = relay_path(*d, name);
      if (!game_write_atomic(path.c_str(), &b, 1)) ok = false;
    }
  }
  return ok;
}

// ---- time-loss files and winners ----------------------------------------------------------

bool write_eikyou_files(const univ_relay_desc& d) {
  bool ok = write_eikyou_path(relay_path(d, "eikyou.dat").c_str());
  std::string p2 = relay_path(d, "eikyou2.dat");
  game_block b2{eikyou2_table, sizeof eikyou2_table};
  if (!game_write_atomic(p2.c_str(), &b2, 1)) {
    relay_write_failed(p2.c_str());
    ok = false;
  }
  return ok;
}

bool append_rekidaiyuushou(const univ_relay_desc& d) {
  int winner = -1;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].race_place_history[d.kind].place[0] == 0) {
      winner = u;
      break;
    }
  if (winner < 0) return true;
  return append_winner_path(relay_path(d, "rekidaiyuushou.dat").c_str(), univ_table[winner].name,
                            univ_table[winner].race_place_history[d.kind].total[0]);
}

// ---- the previous edition ------------------------------------------------------------------

long long last_dat_size(int runners) {
  return LAST_HEADER + static_cast<long long>(runners) * static_cast<long long>(sizeof(senshu_univ_rec)) + LAST_TAIL;
}

bool write_last_dat(const univ_relay_desc& d) { return write_last_dat(d.stem, d.kind, d.compact_runners); }

namespace {

struct last_race_kind {
  int code;
  const char* path;
  int runners;  // compact form
  int kind;     // race_history block
  const char* fail;
};
const last_race_kind g_last_kinds[] = {
    {1, "data/kako/ekiden01/last.dat", 200, URACE_EKIDEN01, "data/kako/ekiden01/last.datの読み込みに失敗"},
    {10, "data/kako/ekiden10/last.dat", 60, URACE_EKIDEN10, "data/kako/ekiden10/last.datの読み込みに失敗"},
    {11, "data/kako/ekiden11/last.dat", 120, URACE_EKIDEN11, "data/kako/ekiden11/last.datの読み込みに失敗"},
    {101, "data/kako/yosen01/last.dat", 360, URACE_YOSEN01, "data/kako/yosen01/last.datの読み込みに失敗"},
    {111, "data/kako/yosen11/last.dat", 256, URACE_YOSEN11, "data/kako/yosen11/last.datの読み込みに失敗"},
    // the student half always keeps every runner
    {103, "data/kako/half03/last.dat", SENSHU_UNIV_COUNT, URACE_HALF03, "data/kako/half03/last.datの読み込みに失敗"},
};

// Read buffers: the whole file is read and checked before any table changes.
struct last_header {
  int32_t year;
  int32_t stage_count;
  double elevation[MAX_STAGES][MAX_ROWS];
  int32_t rows[MAX_STAGES];
  int32_t weather;
  int32_t wind;
};
last_header g_head;
univ_rec g_univ_buf[UNIV_COUNT];
int32_t g_taikai_buf;
int32_t g_kukan_buf[MAX_STAGES];

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The ranges the save's own check holds the previous-edition tables to, and
// finite times: a file outside them would be refused with the next load.
// min_stages is 0 for a track race (the November qualifier keeps no course).
// What the previous-edition pages sum, sort and print of an entrant: his race
// time, stage (0 in a track race without a course) and place, and the row
// times of the stage he ran.
bool last_time_ok(double t) { return std::isfinite(t) && t >= 0.0 && t <= NO_RACE_TIME_F; }
bool last_dat_entry_in_range(const senshu_univ_rec& r, int kind, const last_header& h) {
  const int g = r.grade - 1;
  const univ_race_history_entry& e = r.race_history[kind];
  const int32_t stage = e.stage_or_entry[g];
  if (!in_range(stage, NOT_RUN, std::max(h.stage_count, 1) - 1)) return false;
  if (!in_range(e.place[g], NOT_RUN, SENSHU_UNIV_COUNT - 1) || !last_time_ok(e.time[g])) return false;
  if (stage < 0 || stage >= h.stage_count) return true;
  for (int row = 0; row < h.rows[stage]; ++row)
    if (!last_time_ok(r.stage_times[g][row])) return false;
  return true;
}

bool last_head_in_range(int min_stages) {
  const last_header& h = g_head;
  if (h.year < 1 || !in_range(h.stage_count, min_stages, MAX_STAGES)) return false;
  if (!in_range(h.weather, 0, 4) || !in_range(h.wind, 0, 4)) return false;
  for (int s = 0; s < MAX_STAGES; ++s) {
    if (!in_range(h.rows[s], s < h.stage_count ? 1 : 0, MAX_ROWS)) return false;
    for (double e : h.elevation[s])
      if (!std::isfinite(e)) return false;
  }
  return true;
}

bool last_runners_in_range(const senshu_univ_rec* runners, int n, int kind) {
  for (int i = 0; i < n; ++i) {
    const senshu_univ_rec& r = runners[i];
    if (!in_range(r.grade, 0, 4) || (r.grade != 0 && !in_range(r.univ_id, 0, UNIV_COUNT - 1))) return false;
    if (r.grade != 0 && !last_dat_entry_in_range(r, kind, g_head)) return false;
  }
  return true;
}

bool last_teams_in_range() {
  for (const univ_rec& u : g_univ_buf) {
    if (!std::isfinite(u.race_total)) return false;
    for (const auto& stage : u.row_times)
      for (double t : stage)
        if (!std::isfinite(t)) return false;
  }
  return true;
}

void last_fail(const char* text) {
  clear_frame();
  if (text) put_text_fmt(100, 100, pack_color(200, 200, 200), font16, "%s", text);
  present_frame();
  wait_for_press();
}

}  // namespace

bool load_last_race_univ(int code) {
  const last_race_kind* k = nullptr;
  for (const last_race_kind& c : g_last_kinds)
    if (c.code == code) k = &c;
  if (!k) return false;
  // A compact game's file holds the full form when the race had more entrants than slots.
  const long long size = game_file_size(k->path);
  const bool compact = game_flags[GF_COMPACT_LAST_DAT] == 1 && size != last_dat_size(SENSHU_UNIV_COUNT);
  const int n = compact ? k->runners : SENSHU_UNIV_COUNT;
  if (size != last_dat_size(n)) {
    last_fail(k->fail);
    return false;
  }
  // The runner block (86 MB in the full form) is checked through a small
  // window first and read into place only when the whole file is sound, so
  // a refused file leaves every table as it was.
  static senshu_univ_rec window[64];
  FILE* f = game_fopen(k->path, "rb");
  auto get = [f](void* to, size_t bytes) { return std::fread(to, 1, bytes, f) == bytes; };
  bool ok = f != nullptr;
  ok = ok && get(&g_head.year, 4) && get(&g_head.stage_count, 4) && get(g_head.elevation, sizeof g_head.elevation) &&
       get(g_head.rows, sizeof g_head.rows) && get(&g_head.weather, 4) && get(&g_head.wind, 4);
  ok = ok && last_head_in_range(k->kind == URACE_YOSEN11 ? 0 : 1);
  for (int i = 0; ok && i < n; i += 64) {
    const int m = std::min(64, n - i);
    ok = get(window, sizeof(senshu_univ_rec) * m) && last_runners_in_range(window, m, k->kind);
  }
  ok = ok && get(g_univ_buf, sizeof g_univ_buf) && get(&g_taikai_buf, 4) && get(g_kukan_buf, sizeof g_kukan_buf);
  ok = ok && last_teams_in_range();
  ok = ok && std::fseek(f, LAST_HEADER, SEEK_SET) == 0;
  if (!ok) {
    if (f) std::fclose(f);
    last_fail(k->fail);
    return false;
  }
  if (compact) {
    std::memset(last_senshu_univ_table, 0, sizeof last_senshu_univ_table);
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      univ_race_history_entry& h = last_senshu_univ_table[i].race_history[k->kind];
      for (int y = 0; y < 4; ++y) {
        h.stage_or_entry[y] = NOT_RUN;
        h.place[y] = NOT_RUN;
      }
    }
  }
  // the file was read whole a moment ago: a failure now (the file changed
  // under us) leaves a blank runner block rather than a mixed one, and the
  // rest of the tables as they were
  if (!get(last_senshu_univ_table, sizeof(senshu_univ_rec) * n)) {
    std::fclose(f);
    std::memset(last_senshu_univ_table, 0, sizeof last_senshu_univ_table);
    last_fail(k->fail);
    return false;
  }
  std::fclose(f);
  last_race_year = g_head.year;
  last_race_stage_count = g_head.stage_count;
  std::memcpy(last_course_elevation, g_head.elevation, sizeof last_course_elevation);
  std::memcpy(last_course_rows, g_head.rows, sizeof last_course_rows);
  last_race_weather = g_head.weather;
  last_race_wind = g_head.wind;
  if (compact) {
    // A blank record in the block (a race with fewer entrants) is a free slot.
    for (int i = 0; i < n; ++i)
      if (last_senshu_univ_table[i].grade == 0) {
        univ_race_history_entry& h = last_senshu_univ_table[i].race_history[k->kind];
        for (int y = 0; y < 4; ++y) h.stage_or_entry[y] = h.place[y] = NOT_RUN;
      }
  }
  std::memcpy(last_univ_table, g_univ_buf, sizeof last_univ_table);
  last_taikai_shin_flag = g_taikai_buf;
  std::memcpy(last_kukan_shin_flags, g_kukan_buf, sizeof last_kukan_shin_flags);
  return true;
}
