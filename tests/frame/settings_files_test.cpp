// Reading the settings files: missing files are created, short files and
// values outside their editor's range fall back to the defaults in memory.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "frame/settings.h"
#include "frame_fixture.h"
#include "kit/gamefs.h"
#include "world/game_state.h"

namespace {

// Each test gets a fresh game_folder and resets every settings global to its defaults, so no value
// read or set by an earlier test leaks into the next.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::make_unique<game_folder>();
    for (int f = 0; f < SETTEI_FILE_COUNT; ++f) settei_set_defaults(f);
  }
  void TearDown() override { folder.reset(); }
  // Writes raw bytes at the settings path of the given file index inside the test folder,
  // replacing any file already there.
  void put(int file, const std::string& bytes) { write_file(folder->file(settei_path(file)), bytes); }
  std::unique_ptr<game_folder> folder;
};

}  // namespace

TEST_F(SettingsFiles, SizesFollowTheLayouts) {
  // Sizes by file index: the two 400-byte layouts hold 100 int32 values each, e.g. the growth
  // file's 20 rates plus 20 rows of 4 powers (80 + 320 bytes), and index 3 is a single byte.
  const int sizes[SETTEI_FILE_COUNT] = {8, 400, 4, 1, 4, 4, 4, 4, 4, 4, 8, 4, 400};
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) {
    EXPECT_EQ(settei_size(f), sizes[f]) << settei_path(f);
    // The first read finds no file, returns false and creates it at its layout size; the second
    // read of that same file then returns true.
    EXPECT_FALSE(settei_read(f)) << settei_path(f);  // missing: created
    EXPECT_EQ(file_size(folder->file(settei_path(f))), sizes[f]) << settei_path(f);
    EXPECT_TRUE(settei_read(f)) << settei_path(f);
  }
}

// Each case names the globals one file fills and the values expected after reading the given
// bytes: a field outside its range or past the end of a short file takes its default, e.g.
// murisettei {0, 100} reads as {8, 100}.
TEST_F(SettingsFiles, FieldsOutsideTheirRangeOrMissingTakeTheirDefaults) {
  struct Case {
    int file;
    std::string bytes;
    std::vector<int32_t*> globals;
    std::vector<int32_t> want;
  } cases[] = {
      {SETTEI_MURI, i32_bytes({0, 100}), {&muri_group, &muri_front}, {8, 100}},
      {SETTEI_MURI, i32_bytes({50}), {&muri_group, &muri_front}, {50, 14}},  // short: second field default
      {SETTEI_MURI, i32_bytes({101, -3}), {&muri_group, &muri_front}, {8, 14}},
      {SETTEI_AI, i32_bytes({101}), {&ai_kakuritu01}, {20}},
      {SETTEI_AI, std::string("\x05\x00", 2), {&ai_kakuritu01}, {20}},  // two bytes of four
      {SETTEI_TOKKUN, i32_bytes({3}), {&tokkun_kouka}, {0}},
      {SETTEI_TOKKUN, i32_bytes({2}), {&tokkun_kouka}, {2}},
      {SETTEI_KAKUTOKU, i32_bytes({0}), {&kakutoku_max}, {25}},
      {SETTEI_GENKAI, i32_bytes({100}), {&genkai_chokumen_sisuu}, {33}},
      {SETTEI_KARI, i32_bytes({-1}), {&kari_jougen}, {0}},
      {SETTEI_KEGA, i32_bytes({1000001, 0}), {&kega_threshold, &kega_range}, {50, 0}},
      {SETTEI_KEGAKAIFUKU, i32_bytes({100}), {&kega_kaifuku}, {100}},
      {SETTEI_SOURYOKU, i32_bytes({-9}), {&souryoku_hyoji}, {-9}},  // no editor, no range
      {SETTEI_MEISHOU, i32_bytes({77}), {&game_flags[GF_MEISHOU_BONUS_KOUKOU]}, {77}},
      {SETTEI_BL, i32_bytes({0, 5, 101, 100}), {&bl_settei[0], &bl_settei[1], &bl_settei[2], &bl_settei[3], &bl_settei[4]},
       {1, 5, 1, 100, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(settei_path(c.file));
    // Defaults are restored before each write so that a field a short file does not reach shows
    // its default rather than the previous case's value.
    settei_set_defaults(c.file);
    put(c.file, c.bytes);
    EXPECT_TRUE(settei_read(c.file));
    for (size_t i = 0; i < c.globals.size(); ++i) EXPECT_EQ(*c.globals[i], c.want[i]) << "field " << i;
    // Reading never rewrites an existing file.
    EXPECT_EQ(read_file(folder->file(settei_path(c.file))), c.bytes);
  }
}

TEST_F(SettingsFiles, ChronologyByteOutsideZeroOrOneReadsAsZero) {
  // The global is set to 1 first, so the 0 read back from byte 7 shows the read replaced it rather
  // than leaving it unchanged.
  put(SETTEI_SENSHUNENPYOU, std::string(1, '\x07'));
  chronology_all_runners = 1;
  settei_read(SETTEI_SENSHUNENPYOU);
  EXPECT_EQ(chronology_all_runners, 0);
  put(SETTEI_SENSHUNENPYOU, std::string(1, '\x01'));
  settei_read(SETTEI_SENSHUNENPYOU);
  EXPECT_EQ(chronology_all_runners, 1);
}

TEST_F(SettingsFiles, GrowthPatternsKeepTheirRules) {
  // Lays out 20 int32 rates, then rows of four int32 powers, so row p starts at byte 80 + 16 * p.
  auto file_of = [](const std::vector<int32_t>& rates, const std::vector<std::vector<int32_t>>& rows) {
    std::string s;
    for (int32_t r : rates) s += i32_bytes({r});
    for (const auto& row : rows)
      for (int32_t v : row) s += i32_bytes({v});
    return s;
  };
  std::vector<int32_t> rates(20, 5);  // total 100
  std::vector<std::vector<int32_t>> rows(20, {100, 100, 100, 100});
  // Powers are checked row by row: each must lie in 1 to 397 and the row must total 400, and a
  // failing row takes only its own pattern's default.
  rows[3] = {397, 1, 1, 1};     // 400 and in range: kept
  rows[4] = {398, 1, 1, 0};     // out of range: default row
  rows[5] = {100, 100, 100, 99};  // 399: default row
  put(SETTEI_SEICHOU, file_of(rates, rows));
  settei_read(SETTEI_SEICHOU);
  EXPECT_EQ(seichou_rate[0], 5);
  EXPECT_EQ(seichou_power[3][0], 397);
  EXPECT_EQ(seichou_power[4][0], 30);   // the default of pattern 4: 30, 30, 30, 310
  EXPECT_EQ(seichou_power[4][3], 310);
  EXPECT_EQ(seichou_power[5][0], 170);  // pattern 5: 170, 170, 30, 30

  // Rates are checked as a group: a total of 101 sends all twenty back to their defaults, 50 for
  // pattern 0 and 0 for pattern 19.
  rates[0] = 6;  // total 101: every rate takes its default
  put(SETTEI_SEICHOU, file_of(rates, rows));
  settei_read(SETTEI_SEICHOU);
  EXPECT_EQ(seichou_rate[0], 50);
  EXPECT_EQ(seichou_rate[19], 0);

  // A file holding only the rates keeps them, and every power row takes its default.
  put(SETTEI_SEICHOU, file_of(std::vector<int32_t>(20, 5), {}));  // rates only
  settei_read(SETTEI_SEICHOU);
  EXPECT_EQ(seichou_rate[1], 5);
  EXPECT_EQ(seichou_power[0][0], 100);
  EXPECT_EQ(seichou_power[1][0], 310);
}

TEST_F(SettingsFiles, AFailedWriteKeepsTheValueInMemory) {
  // A folder where the file should be: it cannot be replaced.
  std::filesystem::create_directories(folder->file("settei/AIkakuritu01.dat"));
  ai_kakuritu01 = 55;
  EXPECT_FALSE(settei_write(SETTEI_AI));
  EXPECT_EQ(ai_kakuritu01, 55);
  settei_read(SETTEI_AI);  // unreadable: the default, and no crash
  EXPECT_EQ(ai_kakuritu01, 20);
}

TEST_F(SettingsFiles, WindowModeFileIsCreatedWhenMissing) {
  std::remove(folder->file("settei/windowmode.dat").c_str());
  window_mode = 0;
  // With the file gone, reading sets window_mode to 1 and writes the single byte 1.
  window_mode_read();
  EXPECT_EQ(window_mode, 1);
  EXPECT_EQ(read_file(folder->file("settei/windowmode.dat")), std::string(1, '\x01'));
  write_file(folder->file("settei/windowmode.dat"), std::string(1, '\x00'));
  window_mode_read();
  EXPECT_EQ(window_mode, 0);
}
