// Shared pieces of the high-school history page tests: a headless kit, a game
// folder in memory-backed storage, a small world of named schools and areas,
// and hand-made history files built byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kit/headless.h"
#include "test_support.h"

// The world: school s is "高校%04d" in prefecture s % 47 ("県%02d"); prefecture 0
// alone makes region 0, prefecture p > 0 is in region 1 + (p - 1) % 10 ("地区%02d").
// Every school ran no edition (place -1); 5 January of year 3.
int32_t tiku_of(int32_t todoufuken);

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new window (closed windows stay closed): the kit again, an empty script.
  void fresh_window();
  // Runs a view until it returns, then the rest of the script; checks that the
  // script was used whole and the guard never tripped.
  template <typename F>
  void run(F view) {
    view();
    while (kit_headless::steps_left() > 0 && pump_messages_for_test()) {
    }
    expect_script_done();
  }
  void expect_script_done();
  static bool pump_messages_for_test();
  std::unique_ptr<qvtest::game_dir> dir;
};

// The previous-edition tables (last_race_*, race_koukou_table,
// race_senshu_koukou_table, the last lists) as an edition's file at `relative`
// (the race writer's layout), its folder made.
void write_last_edition_file(const char* relative);

// Writes a file of the game folder (path relative to it).
void put(const std::string& relative, const std::string& bytes);

// A file image written field by field at the offsets of the format.
struct file_image {
  std::string b;
  explicit file_image(size_t size) : b(size, '\0') {}
  void i32(size_t at, int32_t v);
  void f64(size_t at, double v);
  void name(size_t at, const char* cp932);  // 13-byte field
};

// The history files by hand: a school result (676 bytes), a meet summary
// (21,740 bytes) and a stage top ten (7,604 bytes) with recognisable contents.
struct school_result {
  int32_t year = 2, place = 2;
  double total = 7507.9;  // 2:05:07
  int stages = 7;
};
file_image school_result_file(const school_result& r);
// Stage winners "勝者s" of "学校s", grade 1 + s % 3, time 900 + s + 0.75;
// places as given by (school id, place) pairs.
file_image meet_summary_file(int32_t year, std::initializer_list<std::pair<int32_t, int32_t>> places,
                             int32_t taikai_shin = 0);
// Stage s place p (below `filled`) "走者sp" of "校sp", grade 1 + p % 3, time
// 1000 + 10 s + p + 0.5; the other places empty as the writer leaves them.
file_image top10_file(int32_t year, int filled);

// True when the frame holds exactly this text at (x, y), in this colour when given.
bool text_at(const kit_headless::Frame& f, const char* cp932, int x, int y, int color = -1);
int grey();
int green();
