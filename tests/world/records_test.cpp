// Text fields cut at character boundaries, the empty all-time tables, and the
// accessors over the flat record layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/world.h"

namespace {

// The straddling case is 'a' plus 50 two-byte characters, 101 bytes in all. Its last character
// takes bytes 99 and 100 (from 0), so a 100-byte limit would split it; the whole character is
// dropped and 99 bytes are kept.
TEST(TextFields, CutAtCharacterBoundaries) {
  std::string straddling(1, 'a');  // then 50 two-byte characters: 101 bytes
  for (int i = 0; i < 50; ++i) straddling += "あ";
  struct {
    const char* what;
    std::string text;
    size_t kept;
  } lines[] = {
      {"short", "第1回大会", std::strlen("第1回大会")},
      {"100 bytes exactly", std::string(100, 'x'), 100},
      {"a 2-byte character across byte 100", straddling, 99},
  };
  for (auto& c : lines) {
    nenpyou_line line;
    // The 0x55 fill means any byte the setter leaves alone shows up in the zero check, so the
    // check proves that every byte past the kept text is cleared, not just a terminator.
    std::memset(&line, 0x55, sizeof line);
    nenpyou_line_set(line, 3, 4, 15, c.text.c_str());
    EXPECT_EQ(line.tag, 3) << c.what;
    EXPECT_EQ(line.day, 15) << c.what;
    EXPECT_EQ(std::strlen(line.text), c.kept) << c.what;
    EXPECT_EQ(std::memcmp(line.text, c.text.data(), c.kept), 0) << c.what;
    for (size_t i = c.kept; i < sizeof line.text; ++i) ASSERT_EQ(line.text[i], 0) << c.what << " " << i;
  }

  // The two names differ by one leading byte, so the same limit ends once on a character boundary
  // (12 bytes kept) and once inside a character (11 kept).
  char name[NAME_LEN];
  copy_name(name, "ab山田太郎です");  // 2 + 12 bytes: the last character does not fit
  EXPECT_STREQ(name, "ab山田太郎で");
  copy_name(name, "a山田太郎です");  // 1 + 12 bytes: cut before the character that straddles
  EXPECT_STREQ(name, "a山田太郎で");
  EXPECT_EQ(std::strlen(name), 11u);
}

TEST(AllTimeRecords, ResetGivesTheNoTimeValues) {
  // Only these two tables are filled with 0x33 first, so their checks show that reset writes those
  // fields itself. The other tables start as they were left.
  std::memset(rekidai_univ_freshman_stage, 0x33, sizeof rekidai_univ_freshman_stage);
  std::memset(&rekidai_koukou, 0x33, sizeof rekidai_koukou);
  rekidai_reset();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rekidai_univ_freshman[k].time, 59940);
    EXPECT_EQ(rekidai_univ_freshman_stage[k].time[19], 360001);  // as the new game and the records pages have it
    EXPECT_EQ(rekidai_univ_freshman_stage[k].year[19], 0);
    EXPECT_EQ(rekidai_univ_freshman_stage[k].univ[3][0], '\0');
    EXPECT_EQ(rekidai_univ_top10[k].time[9], 59940);
    EXPECT_EQ(rekidai_univ_stage_top10[k].time[19][9], 59940);
    EXPECT_EQ(rekidai_univ_course_records[k].time, 360001);
    koukou_track_top10 t = rekidai_koukou_track(rekidai_koukou, k);
    EXPECT_EQ(t.time[9], 59940.0);
    EXPECT_EQ(t.grade[9], 0);
    EXPECT_EQ(t.school[9][0], '\0');
  }
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(rekidai_koukou.koukou_stage_top10[r].time[19][9], 59940);
    EXPECT_EQ(rekidai_koukou.koukou_course_record[r].time, 360001);
  }
  // The padding must also read zero after reset, so the fill above has to be overwritten there
  // too.
  EXPECT_EQ(rekidai_koukou.pad_1004[0], 0);
}

TEST(FlatLayouts, AccessorsReachTheStoredOffsets) {
  // Only addresses are compared, so the record's contents do not matter; static storage keeps it
  // out of the test's stack frame.
  static senshu_koukou_rec r;
  const char* base = reinterpret_cast<const char*>(&r);
  struct {
    int relay;
    size_t place, time, stage;
  } relays[] = {
      {KRELAY_EKIDENKOUKOU, 248, 264, 288},
      {KRELAY_EKIDENIMA, 300, 312, 336},
      {KRELAY_YOSENKOUKOU, 348, 360, 384},
      {KRELAY_TIKUTAIKAI, 396, 408, 432},
  };
  // Each offset is a byte distance from the start of the record, so moving a field within the
  // layout fails here.
  for (auto& c : relays) {
    koukou_relay_history h = koukou_history(r, c.relay);
    EXPECT_EQ(reinterpret_cast<const char*>(h.place) - base, static_cast<ptrdiff_t>(c.place));
    EXPECT_EQ(reinterpret_cast<const char*>(h.time) - base, static_cast<ptrdiff_t>(c.time));
    EXPECT_EQ(reinterpret_cast<const char*>(h.stage) - base, static_cast<ptrdiff_t>(c.stage));
  }
  const char* kbase = reinterpret_cast<const char*>(&rekidai_koukou);
  struct {
    int track;
    size_t time, runner, grade;
  } tracks[] = {{KTRACK_5000, 0, 200, 460}, {KTRACK_1500, 504, 704, 964}, {KTRACK_10000, 1008, 1208, 1468}};
  for (auto& c : tracks) {
    koukou_track_top10 t = rekidai_koukou_track(rekidai_koukou, c.track);
    EXPECT_EQ(reinterpret_cast<const char*>(t.time) - kbase, static_cast<ptrdiff_t>(c.time));
    EXPECT_EQ(reinterpret_cast<const char*>(t.runner) - kbase, static_cast<ptrdiff_t>(c.runner));
    EXPECT_EQ(reinterpret_cast<const char*>(t.grade) - kbase, static_cast<ptrdiff_t>(c.grade));
  }
}

TEST(ConstantTables, FilledBeforeStartUp) {
  // No start-up call runs before these reads, so the tables must already be filled when the
  // program starts.
  EXPECT_STREQ(ability_letters[0], "S");
  EXPECT_STREQ(ability_letters[5], "E");
  EXPECT_STREQ(weather_names[3], "酷暑");
  EXPECT_STREQ(wind_names[4], "暴風");
  EXPECT_EQ(suited_distance_km[0], 5);
  EXPECT_EQ(suited_distance_km[115], 10);
  EXPECT_EQ(suited_distance_km[200], 23);
  EXPECT_EQ(suited_distance_km[250], 29);
  EXPECT_EQ(course_px_per_row, 5);
  // screen state that does not start at zero
  EXPECT_EQ(school_screen_facilities, 1);
  EXPECT_EQ(school_screen_tab, 1);
  EXPECT_EQ(roster_sort_key, 5);
  EXPECT_EQ(graduates_year, 2);
}

}  // namespace
