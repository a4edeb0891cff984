// History files every race family writes: the first failed write of a race,
// chronicle appends, the comparison records by path, the time-loss table, the
// winners list and the header of the previous-edition file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "race/race.h"
#include "world/world.h"

hikakukiroku_rec hikakukiroku_at_start;


namespace {

std::string g_first_failure;

hikakukiroku_rec g_hikaku_scratch;
// The start copy of this race reached hikakukiroku_last.dat (a file left by an
// earlier race must not be read back in its place).
bool g_hikaku_kept = false;


// A zero runner record for the blank slots of a compact block that is not full.
const senshu_univ_rec g_blank_runner{};

}  // namespace

void relay_write_failures_clear() { g_first_failure.clear(); }
void relay_write_failed(const char* relative) {
  if (g_first_failure.empty()) g_first_failure = relative;
}
const char* relay_first_write_failure() { return g_first_failure.c_str(); }

void relay_report_write_failure() {
  if (g_first_failure.empty()) return;
  char fail[200];
  std::snprintf(fail, sizeof fail, "%sの書き込みに失敗しました(ディスクの空き容量を確認してください)", g_first_failure.c_str());
  clear_frame();
  put_text(100, 100, fail, color_error(), font16);
  put_text(100, 140, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
}

void append_nenpyou_lines(const char* relative, const std::vector<nenpyou_line>& lines) {
  if (lines.empty()) return;
  game_block b{const_cast<nenpyou_line*>(lines.data()), sizeof(nenpyou_line) * lines.size()};
  if (!game_append(relative, &b, 1, sizeof(nenpyou_line))) relay_write_failed(relative);
}

// ---- comparison records ----------------------------------------------------------------

void hikakukiroku_reset() {
  std::memset(&hikakukiroku, 0, sizeof hikakukiroku);
  for (int k = 0; k < MAX_STAGES; ++k)
    for (int r = 0; r < MAX_ROWS; ++r) {
      hikakukiroku.stage_record_rows[k][r] = NO_RACE_TIME_F;
      hikakukiroku.meet_record_rows[k][r] = NO_RACE_TIME_F;
    }
}

namespace {
// Values a comparison-records file can hold: row times of a record (or the
// no-record time), years not after this one, grades of a runner. A file of
// the right size that fails (zero-filled, damaged bits) is not used.
bool hikakukiroku_sane(const hikakukiroku_rec& h) {
  auto row_ok = [](double t) { return std::isfinite(t) && t > 0.0 && t <= NO_RACE_TIME_F; };
  auto year_ok = [](int32_t y) { return y >= 0 && y <= game_year; };
  for (int k = 0; k < MAX_STAGES; ++k) {
    if (!year_ok(h.stage_record_years[k]) || h.stage_record_grades[k] < 0 || h.stage_record_grades[k] > 4) return false;
    for (int r = 0; r < MAX_ROWS; ++r)
      if (!row_ok(h.stage_record_rows[k][r]) || !row_ok(h.meet_record_rows[k][r])) return false;
  }
  return year_ok(h.meet_record_year);
}
}  // namespace

bool hikakukiroku_load_path(const char* path) {
  game_block b{&g_hikaku_scratch, sizeof g_hikaku_scratch};
  if (game_read_exact(path, &b, 1) && hikakukiroku_sane(g_hikaku_scratch)) {
    std::memcpy(&hikakukiroku, &g_hikaku_scratch, sizeof hikakukiroku);
    return true;
  }
  hikakukiroku_reset();  // never carry another relay's records over
  // The records of the earlier editions are lost: the race is run and
  // compared against none, then writes fresh ones. Told once a turn (a day of
  // 47 prefectural relays meets one wiped folder 47 times).
  if (!race_failure_told("hikakukiroku")) {
    char text[240];
    std::snprintf(text, sizeof text, "%sを読み込めないため、区間記録・大会記録なしで行います", path);
    clear_frame();
    put_text(100, 100, text, color_text(), font16);
    put_text(100, 140, "Hit Any Key", color_text(), font16);
    present_frame();
    if (wait_for_press() == 0) game_mode = MODE_QUIT;
  }
  return false;
}

bool hikakukiroku_save_path(const char* path) {
  game_block b{&hikakukiroku, sizeof hikakukiroku};
  if (game_write_atomic(path, &b, 1)) return true;
  relay_write_failed(path);
  return false;
}

bool hikakukiroku_keep_path(const char* path) {
  std::memcpy(&hikakukiroku_at_start, &hikakukiroku, sizeof hikakukiroku);
  game_block b{&hikakukiroku, sizeof hikakukiroku};
  g_hikaku_kept = game_write_atomic(path, &b, 1);
  if (g_hikaku_kept) return true;
  relay_write_failed(path);
  return false;
}

void hikakukiroku_restore_path(const char* path) {
  game_block b{&g_hikaku_scratch, sizeof g_hikaku_scratch};
  if (g_hikaku_kept && game_read_exact(path, &b, 1))
    std::memcpy(&hikakukiroku, &g_hikaku_scratch, sizeof hikakukiroku);
  else
    std::memcpy(&hikakukiroku, &hikakukiroku_at_start, sizeof hikakukiroku);
}

// ---- time-loss table and winners ---------------------------------------------------------

bool write_eikyou_path(const char* path) {
  game_block b{eikyou_table, sizeof eikyou_table};
  if (game_write_atomic(path, &b, 1)) return true;
  relay_write_failed(path);
  return false;
}

bool append_winner_path(const char* path, const char* name, double total) {
  rekidaiyuushou_rec rec;
  rec.year = game_year;
  std::memcpy(rec.winner, name, NAME_LEN);
  rec.total = total;
  game_block b{&rec, sizeof rec};
  const bool ok = game_append(path, &b, 1, sizeof rec);
  if (!ok) relay_write_failed(path);
  return ok;
}


// ---- the previous-edition file ---------------------------------------------------------

void append_last_dat_header(std::vector<game_block>& blocks) {
  const game_block header[] = {{&game_year, 4},
                               {&race_stage_count, 4},
                               {course_elevation, sizeof course_elevation},
                               {course_rows, sizeof course_rows},
                               {&weather_class, 4},
                               {&wind_class, 4}};
  blocks.insert(blocks.end(), std::begin(header), std::end(header));
}

bool write_last_dat(const char* stem, int kind, int compact_slots) {
  int entered = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (relay_entry(senshu_univ_table[i], kind) != NOT_RUN) ++entered;
  std::vector<game_block> blocks;
  blocks.reserve(SENSHU_UNIV_COUNT + 16);
  append_last_dat_header(blocks);
  // The compact form has room for a fixed number of runners: a race with more
  // entrants (fewer seeds than usual) is written in the full form, which the
  // loader accepts as well.
  if (game_flags[GF_COMPACT_LAST_DAT] == 1 && entered <= compact_slots) {
    int n = 0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
      if (relay_entry(senshu_univ_table[i], kind) != NOT_RUN) {
        blocks.push_back({&senshu_univ_table[i], sizeof(senshu_univ_rec)});
        ++n;
      }
    for (; n < compact_slots; ++n)
      blocks.push_back({const_cast<senshu_univ_rec*>(&g_blank_runner), sizeof(senshu_univ_rec)});
  } else {
    blocks.push_back({senshu_univ_table, sizeof senshu_univ_table});
  }
  blocks.push_back({univ_table, sizeof univ_table});
  blocks.push_back({&taikai_shin_flag, 4});
  blocks.push_back({kukan_shin_flags, sizeof kukan_shin_flags});
  std::string path = std::string("data/kako/") + stem + "/last.dat";
  if (game_write_atomic(path.c_str(), blocks.data(), blocks.size())) return true;
  relay_write_failed(path.c_str());
  return false;
}
