/*
 * Builds the shared fixture for the history page tests and the hand-made files they read. SetUp
 * starts a headless kit that records frames, makes a game folder and fills the world tables with
 * named prefectures, regions and schools that have run no edition; TearDown drops the folder
 * before ending the kit. The file builders write each field with memcpy at its byte offset, and
 * `put` writes the bytes under the game folder. `text_at` matches a drawn text by exact content
 * and position. `write_last_edition_file` dumps the previous-edition globals as ordered blocks in
 * one atomic write.
 */
#include "history_fixture.h"

#include <cstdio>
#include <cstring>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "world/world.h"

// Prefecture 0 is alone in region 0; any other prefecture p goes to region 1 + (p - 1) % 10, so
// prefectures 3, 13, 23, 33 and 43 all share region 3, and 11 falls in region 1.
int32_t tiku_of(int32_t todoufuken) { return todoufuken == 0 ? 0 : 1 + (todoufuken - 1) % 10; }

namespace {

// The headless kit is selected and reset before the screen mode is set and the kit started, and
// frames are recorded so tests can read back what a view drew.
void start_kit() {
  kit_headless::use();
  kit_headless::reset();
  kit_headless::set_guard(20000, 0);
  kit_headless::record_frames(200);
  set_screen_mode(1024, 768, 16, 60);
  // ASSERT_EQ returns only from this helper, so if the kit fails to start, the fonts are left
  // unmade and the calling SetUp carries on.
  ASSERT_EQ(kit_start(), 0);
  font12 = CreateFontToHandle(nullptr, 12, -1);
  font16 = CreateFontToHandle(nullptr, 16, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1);
  font40 = CreateFontToHandle(nullptr, 40, 3);
}

// Each table is zeroed first, so any field not set below reads as zero.
void build_world() {
  std::memset(koukou_table, 0, sizeof koukou_table);
  std::memset(todoufuken_table, 0, sizeof todoufuken_table);
  std::memset(tiku_table, 0, sizeof tiku_table);
  std::memset(&rekidai_koukou, 0, sizeof rekidai_koukou);
  char name[32];
  // Gives each prefecture the name "県%02d" and its region from tiku_of.
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    std::snprintf(name, sizeof name, "県%02d", p);
    copy_name(todoufuken_table[p].name, name);
    todoufuken_table[p].tiku_id = tiku_of(p);
  }
  for (int t = 0; t < TIKU_COUNT; ++t) {
    std::snprintf(name, sizeof name, "地区%02d", t);
    copy_name(tiku_table[t].name, name);
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    koukou_rec& k = koukou_table[s];
    std::snprintf(name, sizeof name, "高校%04d", s);
    copy_name(k.name, name);
    k.todoufuken_id = s % TODOUFUKEN_COUNT;
    // Each history entry of each meet is set to NOT_RUN with no total, so a school counts as
    // having run the last edition only when a test sets its place.
    for (race_place_history_entry& h : k.race_place_history)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) {
        h.place[e] = NOT_RUN;
        h.total[e] = NO_RACE_TIME_F;
      }
  }
  // The pages tests build on this date: on 5 January of year 3, the national meet of year 2 has
  // already run.
  game_year = 3;
  game_month = 1;
  game_day = 5;
  shown_koukou = player_koukou = 0;
}

}  // namespace

// The order is kit first, then the folder, then the world tables, and the game mode last.
void HistoryTest::SetUp() {
  start_kit();
  dir = std::make_unique<qvtest::game_dir>("qv_khistory");
  build_world();
  game_mode = MODE_RUNNING;
}

// The game folder is released while the kit is still running, and headless use is switched off
// only after kit_end.
void HistoryTest::TearDown() {
  dir.reset();
  kit_end();
  kit_headless::use(false);
}

// The kit is restarted but the folder and world tables are left as they are, so data a test has
// set survives into the new window.
void HistoryTest::fresh_window() {
  kit_end();
  start_kit();
  game_mode = MODE_RUNNING;
}

// Returns true while pump_messages returns 0, so `run` stops pumping as soon as the pump reports
// anything else.
bool HistoryTest::pump_messages_for_test() { return pump_messages() == 0; }

// On failure this prints the guard's message and a dump of the last page. Zero steps left means
// every scripted key, click and wait was used.
void HistoryTest::expect_script_done() {
  EXPECT_FALSE(kit_headless::guard_tripped())
      << kit_headless::guard_message() << "\nlast page:\n" << kit_headless::page().dump();
  EXPECT_EQ(kit_headless::steps_left(), 0u);
}

// The relative path is resolved through game_path, so the file lands inside the test's game
// folder.
void put(const std::string& relative, const std::string& bytes) {
  qvtest::write_file(game_path(relative.c_str()), bytes);
}

// memcpy writes the value's bytes in host order at any offset, including the ones that are not
// multiples of the value's size.
void file_image::i32(size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }
void file_image::f64(size_t at, double v) { std::memcpy(&b[at], &v, 8); }
// At most NAME_LEN - 1 bytes are copied into a zeroed buffer, so the written field always ends in
// a NUL and its tail stays zero; an empty name writes an all-zero field.
void file_image::name(size_t at, const char* cp932) {
  char f[NAME_LEN] = {};
  std::memcpy(f, cp932, strnlen(cp932, NAME_LEN - 1));
  std::memcpy(&b[at], f, NAME_LEN);
}

// The 676-byte layout is: year at 0, place at 4, total at 8, then 20 stage slots with the team
// position at 16, name at 96 (13 bytes each), grade at 356, stage place at 436 and time at 516.
// Slots from r.stages on get position 0 and an empty name. For example, stage 0 holds position 10,
// place 4 and time 905.5.
file_image school_result_file(const school_result& r) {
  file_image f(676);
  f.i32(0, r.year);
  f.i32(4, r.place);
  f.f64(8, r.total);
  for (int s = 0; s < 20; ++s) {
    char n[16];
    std::snprintf(n, sizeof n, "選手%d", s + 1);
    f.i32(16 + 4 * s, s < r.stages ? 10 - s : 0);  // team position after the stage
    f.name(96 + 13 * s, s < r.stages ? n : "");
    f.i32(356 + 4 * s, 1 + s % 3);
    f.i32(436 + 4 * s, s + 4);     // stage place
    f.f64(516 + 8 * s, 905.5 + s);  // 15:05 + s, from an offset that is not a multiple of 8
  }
  return f;
}

// In this 21,740-byte file, every school first gets place -1 and total 360001.0 (school s at 4 +
// 4s and 6968 + 8s). The listed schools then get their place and a total of 7200 + 60 × place +
// 5.9, so place 1 reads 7265.9.
file_image meet_summary_file(int32_t year, std::initializer_list<std::pair<int32_t, int32_t>> places,
                             int32_t taikai_shin) {
  file_image f(21740);
  f.i32(0, year);
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    f.i32(4 + 4 * s, -1);
    f.f64(6968 + 8 * s, 360001.0);
  }
  for (auto [school, place] : places) {
    f.i32(4 + 4 * school, place);
    f.f64(6968 + 8 * school, 7200 + 60 * place + 5.9);  // 2:00:05 + place minutes
  }
  // The stage winners' names sit at 20896, their grades at 21156, their schools at 21236 and their
  // times at 21496; the flag of a meet record sits at 21656.
  for (int s = 0; s < 20; ++s) {
    char n[16];
    std::snprintf(n, sizeof n, "勝者%d", s + 1);
    f.name(20896 + 13 * s, n);
    f.i32(21156 + 4 * s, 1 + s % 3);
    std::snprintf(n, sizeof n, "学校%d", s + 1);
    f.name(21236 + 13 * s, n);
    f.f64(21496 + 8 * s, 900 + s + 0.75);
  }
  f.i32(21656, taikai_shin);
  return f;
}

file_image top10_file(int32_t year, int filled) {
  file_image f(7604);
  f.i32(0, year);
  for (int s = 0; s < 20; ++s)
    for (int p = 0; p < 10; ++p) {
      const int i = s * 10 + p;
      if (p >= filled) {
        f.f64(6004 + 8 * i, 360001.0);
        continue;
      }
      char n[16];
      std::snprintf(n, sizeof n, "走者%d%d", s + 1, p + 1);
      f.name(4 + 13 * i, n);
      f.i32(2604 + 4 * i, 1 + p % 3);
      std::snprintf(n, sizeof n, "校%d%d", s + 1, p + 1);
      f.name(3404 + 13 * i, n);
      f.f64(6004 + 8 * i, 1000 + 10 * s + p + 0.5);  // at 6,004: not a multiple of 8
    }
  return f;
}

// A negative colour matches any colour. Text must equal the whole string, so a longer text at the
// same spot does not match.
bool text_at(const kit_headless::Frame& f, const char* cp932, int x, int y, int color) {
  for (const kit_headless::Text& t : f.texts)
    if (t.text == cp932 && t.x == x && t.y == y && (color < 0 || t.color == color)) return true;
  return false;
}

int grey() { return pack_color(200, 200, 200); }
int green() { return pack_color(0, 200, 0); }

// The arrays are static, so `tail` stays all zero and every block pointer stays valid through the
// write. The blocks are written in the order listed: header, elevation, rows, weather, runner
// table, school table, runner list, school list, tail.
void write_last_edition_file(const char* relative) {
  static int32_t head[2], weather[2], tail[1 + MAX_STAGES];
  head[0] = last_race_year;
  head[1] = last_race_stage_count;
  weather[0] = last_race_weather;
  weather[1] = last_race_wind;
  const game_block b[] = {{head, 8},
                          {last_course_elevation, sizeof last_course_elevation},
                          {last_course_rows, sizeof last_course_rows},
                          {weather, 8},
                          {race_senshu_koukou_table, sizeof race_senshu_koukou_table},
                          {race_koukou_table, sizeof race_koukou_table},
                          {last_race_runner_list, sizeof last_race_runner_list},
                          {last_race_school_list, sizeof last_race_school_list},
                          {tail, sizeof tail}};
  const std::string path = relative;
  // The folder part of the path, everything before its last '/', is made before the write.
  game_make_dirs(path.substr(0, path.rfind('/')).c_str());
  ASSERT_TRUE(game_write_atomic(relative, b, sizeof b / sizeof b[0]));
}
