// Save and load: the file format, a byte-identical round trip of a world full
// of distinctive bytes, loads refused without touching the world, saves that
// fail without touching the old save, and the repairs a load applies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "world/save_load_internal.h"
#include "world/world.h"
#include "world_test_util.h"

namespace fs = std::filesystem;

namespace {

// ---- the format -------------------------------------------------------------------

TEST(SaveFormat, FileSizesAreTheSumsOfTheirBlocks) {
  const size_t expected[SAVE_FILE_COUNT] = {90627490, 96019632, 488872800, 6400, 177671001};
  for (int f = 0; f < SAVE_FILE_COUNT; ++f) {
    size_t total = 0;
    for (const save_block_info& b : save_blocks(f)) {
      EXPECT_EQ(b.offset, total) << save_file_path(f);
      total += b.size;
    }
    EXPECT_EQ(total, expected[f]) << save_file_path(f);
    EXPECT_EQ(save_file_size(f), expected[f]);
  }
  const size_t settei[SETTEI_FILE_COUNT] = {4, 8, 160, 6964, 6400, 104460};
  size_t all = 0;
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) {
    size_t total = 0;
    for (const save_block_info& b : settei_blocks(f)) total += b.size;
    EXPECT_EQ(total, settei[f]) << settei_file_path(f);
    all += total;
  }
  EXPECT_EQ(all, 117996u);
}

TEST(SaveFormat, BlockOffsets) {
  struct {
    int file;
    const void* variable;
    size_t offset;
  } cases[] = {
      {SAVE_FILE_SAVE5, &player_univ_meisei_last, 0},
      {SAVE_FILE_SAVE5, race_runner_list, 4},
      {SAVE_FILE_SAVE5, last_race_school_list, 22200},
      {SAVE_FILE_SAVE5, &player_koukou, 22916},
      {SAVE_FILE_SAVE5, &event_done_this_turn, 22948},
      {SAVE_FILE_SAVE5, &train_together_done, 23184},
      {SAVE_FILE_SAVE5, &recruit_done, 23185},
      {SAVE_FILE_SAVE5, recruit_recent, 23206},
      {SAVE_FILE_SAVE5, &rekidai_koukou, 23226},
      {SAVE_FILE_SAVE5, senshu_univ_koukou_era_table, 39986},
      {SAVE_FILE_SAVE5, graduate_view_koukou_buf, 29991986},
      {SAVE_FILE_SAVE5, &graduate_read_koukou_buf, 30179186},
      {SAVE_FILE_SAVE5, race_senshu_koukou_table, 30197906},
      {SAVE_FILE_SAVE5, race_koukou_table, 80461106},
      {SAVE_FILE_SAVE5, todoufuken_table, 90333314},
      {SAVE_FILE_SAVE5, tiku_table, 90571698},
      {SAVE_FILE_SAVE4, koukou_table, 0},
      {SAVE_FILE_SAVE3, senshu_koukou_table, 0},
      {SAVE_FILE_SAVE2, seichou_pattern, 0},
      {SAVE_FILE_SAVE, &window_mode, 0},
      {SAVE_FILE_SAVE, &school_screen_facilities, 8},
      {SAVE_FILE_SAVE, ability_letters, 12},
      {SAVE_FILE_SAVE, &taikai_shin_flag, 24},
      {SAVE_FILE_SAVE, kukan_shin_flags, 28},
      {SAVE_FILE_SAVE, &last_taikai_shin_flag, 108},
      {SAVE_FILE_SAVE, last_kukan_shin_flags, 112},
      {SAVE_FILE_SAVE, facility_table, 192},
      {SAVE_FILE_SAVE, &graduates_univ, 75008},
      {SAVE_FILE_SAVE, course_altitude, 75180},
      {SAVE_FILE_SAVE, &player_univ, 123180},
      {SAVE_FILE_SAVE, univ_sort_keys, 125128},
      {SAVE_FILE_SAVE, game_flags, 138088},
      {SAVE_FILE_SAVE, ekiden01_assigned, 157288},
      {SAVE_FILE_SAVE, &replay_time, 166336},
      {SAVE_FILE_SAVE, &mouse_buttons, 167152},
      {SAVE_FILE_SAVE, &font40, 167164},
      {SAVE_FILE_SAVE, &hito16_image, 167184},
      {SAVE_FILE_SAVE, &game_mode, 167188},
      {SAVE_FILE_SAVE, &last_limit_offset, 167220},
      {SAVE_FILE_SAVE, &game_year, 167228},
      {SAVE_FILE_SAVE, &school_screen_runner_page, 167272},
      {SAVE_FILE_SAVE, pack_leader_ids, 167276},
      {SAVE_FILE_SAVE, &race_stage_count, 173680},
      {SAVE_FILE_SAVE, last_course_rows, 269772},
      {SAVE_FILE_SAVE, &last_view_span_to, 269892},
      {SAVE_FILE_SAVE, &rekidai_univ_freshman[0].time, 269896},
      {SAVE_FILE_SAVE, &rekidai_univ_freshman[1].time, 269938},
      {SAVE_FILE_SAVE, rekidai_univ_freshman_stage[0].time, 270022},
      {SAVE_FILE_SAVE, rekidai_univ_top10[0].time, 272062},
      {SAVE_FILE_SAVE, rekidai_univ_stage_top10[0].time, 273442},
      {SAVE_FILE_SAVE, &rekidai_univ_course_records[0].time, 296242},
      {SAVE_FILE_SAVE, rekidai_univ_course_records[2].univ, 296292},
      {SAVE_FILE_SAVE, senshu_univ_table, 296305},
      {SAVE_FILE_SAVE, last_senshu_univ_table, 86401905},
      {SAVE_FILE_SAVE, graduate_view_buf, 172507505},
      {SAVE_FILE_SAVE, &graduate_read_buf, 173045665},
      {SAVE_FILE_SAVE, univ_table, 173099481},
      {SAVE_FILE_SAVE, last_univ_table, 175385241},
  };
  for (auto& c : cases) EXPECT_EQ(save_block_offset(c.file, c.variable), c.offset) << c.offset;
}

// ---- files on disk ------------------------------------------------------------------

// Message pumps of a whole save: one before the first file, one after each save file.
constexpr int kPumpsOfASave = 1 + SAVE_FILE_COUNT;

// Opens the file fresh each call and reads with pread at the absolute offset. A short read counts
// as failure just like a file that cannot be opened, so a file cut before offset + n returns false
// rather than partial bytes.
bool read_at(const std::string& path, void* dst, size_t n, size_t offset) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::pread(fd, dst, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
  ::close(fd);
  return ok;
}

// Opens without O_CREAT, so the file must already exist. pwrite writes at the absolute offset, and
// a write that lands wholly or partly past the end grows the file. The shorten damage relies on
// this to put its saved last byte back.
bool write_at(const std::string& path, const void* src, size_t n, size_t offset) {
  int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  bool ok = ::pwrite(fd, src, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
  ::close(fd);
  return ok;
}

// Settings files come first, then save files, as paths relative to the game root. snapshot and
// same compare entries by index, so both snapshots must be built from this same order.
std::vector<std::string> all_save_files() {
  std::vector<std::string> v;
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) v.push_back(settei_file_path(f));
  for (int f = 0; f < SAVE_FILE_COUNT; ++f) v.push_back(save_file_path(f));
  return v;
}

// The first and last byte of every restored block, flipped in memory, tell
// whether a load touched the world at all.
class canaries {
 public:
  // One spot for the first byte and one for the last byte of each live block. A one-byte block
  // gets a single spot: a second spot on the same byte would be flipped twice by flip() and cancel
  // out.
  canaries() {
    for (int f = 0; f < SAVE_FILE_COUNT; ++f)
      for (const save_block_info& b : save_blocks(f))
        if (b.use == BLOCK_LIVE) {
          add(b.data, static_cast<unsigned char*>(b.data));
          if (b.size > 1) add(b.data, static_cast<unsigned char*>(b.data) + b.size - 1);
        }
  }
  // XOR with 0xFF changes every byte, whatever its value, and a second flip() restores it exactly.
  // That is why the damaged-save loop flips again after each case.
  void flip() {
    for (auto& s : spots_) *s.where ^= 0xFF;
  }
  // Every spot still holds the flipped byte (the load wrote nothing) or, with
  // flipped false, the original one (the load restored every block).
  bool all(bool flipped) const {
    // Stops at the first spot that matches neither expectation. The comparison is against the byte
    // captured when the canaries were built, not the byte at the time of the call.
    for (const auto& s : spots_)
      if (*s.where != static_cast<unsigned char>(flipped ? s.original ^ 0xFF : s.original)) return false;
    return true;
  }

 private:
  // One watched byte: the start of its block, its address, and its value when recorded.
  struct spot {
    const void* block;
    unsigned char* where;
    unsigned char original;
  };
  // Captures the byte as it is now, so a canaries object describes the world at the moment it was
  // constructed.
  void add(const void* block, unsigned char* p) { spots_.push_back(spot{block, p, *p}); }
  std::vector<spot> spots_;
};

// The directory, the world and saved_ok_ are static, so every part in both TEST_Fs runs against
// the one save written in SetUpTestSuite. Parts must therefore restore whatever files they change.
class SaveLoadFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<temp_game_dir>();
    fill_world_pattern(7);
    // These nine handle values reappear in the layout check. They are read back from save.dat at
    // 167152 as {1, 300, 400, 401, 241, 161, 121, 77, 78}, in this order: mouse_buttons, mouse_x,
    // mouse_y, font40, font24, font16, font12, hito_image, hito16_image.
    font40 = 401, font24 = 241, font16 = 161, font12 = 121, hito_image = 77, hito16_image = 78;
    mouse_buttons = 1, mouse_x = 300, mouse_y = 400;
    window_mode = 1;
    vacation_active = 0;
    headless_start();
    // The result is only kept here; SetUp asserts it, so every test fails at once if this first
    // save failed.
    saved_ok_ = save_game();
    headless_stop();
    // Writes the settings file holding the high-school coach bonus with the value now in
    // game_flags. Later loads take the bonus from this file, so it must agree with the save for
    // the round trip to match.
    int32_t bonus = game_flags[GF_MEISHOU_BONUS_KOUKOU];
    game_block b{&bonus, sizeof bonus};
    game_write_atomic("settei/meishousettei.dat", &b, 1);
  }
  static void TearDownTestSuite() {
    // Stops the headless kit again in case a part returned early from a failed ASSERT after its
    // headless_start.
    headless_stop();
    dir_.reset();
  }
  void SetUp() override { ASSERT_TRUE(saved_ok_); }
  // Maps a path relative to the game root onto the temporary game folder.
  static std::string path(const std::string& relative) { return dir_->file(relative.c_str()); }

  // Each part starts from the save written by the suite and leaves it as it was.
  static void FilesHaveTheirExactSizesAndLayout();
  // Static parts called in a fixed order from the two TEST_Fs below, not registered as tests of
  // their own.
  static void RoundTripIsByteIdentical();
  static void MissingGrowthPatternsAreRecreatedAsZeros();
  static void HighTenacityInTheSaveRedrawsSpurtAndTenacity();
  static void DivisionRepairKeepsTheSavedModeAndScreen();
  static void DamagedSavesAreRefusedWithoutTouchingTheWorld();
  static void FailedSavesKeepTheOldSave();
  static void WindowClosedAfterTheLastFileKeepsTheNewSave();
  static void ListRowsOfHighSchoolRunnersLoad();

  static std::unique_ptr<temp_game_dir> dir_;
  static bool saved_ok_;
};
std::unique_ptr<temp_game_dir> SaveLoadFiles::dir_;
bool SaveLoadFiles::saved_ok_ = false;

void SaveLoadFiles::FilesHaveTheirExactSizesAndLayout() {
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    EXPECT_EQ(file_size(path(save_file_path(f))), static_cast<long long>(save_file_size(f))) << save_file_path(f);
  const long long settei[SETTEI_FILE_COUNT] = {4, 8, 160, 6964, 6400, 104460};
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) EXPECT_EQ(file_size(path(settei_file_path(f))), settei[f]);
  // A finished save leaves no ".tmp" file beside any save or settings file.
  for (const std::string& f : all_save_files()) EXPECT_FALSE(fs::exists(path(f + ".tmp"))) << f;

  // senshu_univ_table starts at 296305 of save.dat, the era table at the odd 39986 of save5.dat
  std::vector<char> rec(sizeof(senshu_univ_rec));
  ASSERT_TRUE(read_at(path("save/save.dat"), rec.data(), rec.size(), 296305));
  EXPECT_EQ(std::memcmp(rec.data(), &senshu_univ_table[0], rec.size()), 0);
  // Record 1599 is checked as well as record 0. The table's file image therefore has the same
  // stride as sizeof(senshu_univ_rec), with no padding between records.
  ASSERT_TRUE(read_at(path("save/save.dat"), rec.data(), rec.size(), 296305 + 1599 * sizeof(senshu_univ_rec)));
  EXPECT_EQ(std::memcmp(rec.data(), &senshu_univ_table[1599], rec.size()), 0);
  std::vector<char> krec(sizeof(senshu_koukou_rec));
  ASSERT_TRUE(read_at(path("save/save5.dat"), krec.data(), krec.size(), 39986));
  EXPECT_EQ(std::memcmp(krec.data(), &senshu_univ_koukou_era_table[0], krec.size()), 0);

  // the head of save.dat: window mode, zero padding and reserve, the letters
  unsigned char head[24];
  ASSERT_TRUE(read_at(path("save/save.dat"), head, sizeof head, 0));
  // window_mode is 1 in its low byte, followed by zeros through byte 7. The next block,
  // school_screen_facilities, starts at 8.
  EXPECT_EQ(head[0], 1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(head[i], 0) << i;
  // Six two-byte entries, each one letter followed by a NUL, beginning at ability_letters' offset
  // 12.
  EXPECT_EQ(std::memcmp(head + 12, "S\0A\0B\0C\0D\0E\0", 12), 0);
  unsigned char reserved[16];
  // The sixteen bytes 74992..75007 end exactly where graduates_univ begins at 75008, and must be
  // zero.
  ASSERT_TRUE(read_at(path("save/save.dat"), reserved, sizeof reserved, 74992));
  for (unsigned char c : reserved) EXPECT_EQ(c, 0);
  int32_t handles[9];
  // 167152 is mouse_buttons' offset. Nine int32 values run 36 bytes to 167188, where game_mode
  // begins, so font40 is index 3 (167164) and hito16_image index 8 (167184), matching
  // BlockOffsets.
  ASSERT_TRUE(read_at(path("save/save.dat"), handles, sizeof handles, 167152));
  const int32_t expected[9] = {1, 300, 400, 401, 241, 161, 121, 77, 78};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(handles[i], expected[i]) << i;
  // the coach-career position travels in game_flags slot 17
  int32_t slot17 = 0;
  // 138088 is game_flags' offset; slot 17 is 68 bytes into it.
  ASSERT_TRUE(read_at(path("save/save.dat"), &slot17, 4, 138088 + 17 * 4));
  EXPECT_EQ(slot17, nenpyouichi_kantokukeireki);
}

void SaveLoadFiles::RoundTripIsByteIdentical() {
  // Built before scrambling, so the spots hold the world as saved. all(false) after the load
  // proves that every live block came back.
  canaries spots;
  scramble_world(99);
  // Set to a value the save does not hold. After the load it must equal the saved game_flags slot,
  // showing the load copies that slot into the variable.
  nenpyouichi_kantokukeireki = 5;
  font40 = font24 = font12 = hito_image = hito16_image = 9;
  font16 = -1;  // the kit's default font: the progress line is drawn
  mouse_buttons = mouse_x = mouse_y = 8;
  window_mode = 0;
  // Overwritten so that a load which restored ability_letters would be caught by the STREQ below.
  std::strcpy(ability_letters[0], "X");
  headless_start();
  load_game();
  EXPECT_EQ(load_failed, 0);
  EXPECT_TRUE(spots.all(false));
  // never restored: the running kit's handles, the mouse, the window mode, the letters
  EXPECT_EQ(font16, -1);
  EXPECT_EQ(font40, 9);
  EXPECT_EQ(hito16_image, 9);
  EXPECT_EQ(mouse_x, 8);
  EXPECT_EQ(window_mode, 0);
  EXPECT_STREQ(ability_letters[0], "X");
  // The load sets this variable from the flag slot that travels in the save.
  EXPECT_EQ(nenpyouichi_kantokukeireki, game_flags[GF_NENPYOUICHI_KANTOKUKEIREKI_SAVED]);

  // saved again with the same handles, every file is identical to the first save
  font40 = 401, font24 = 241, font16 = 161, font12 = 121, hito_image = 77, hito16_image = 78;
  mouse_buttons = 1, mouse_x = 300, mouse_y = 400;
  window_mode = 1;
  fill_world_constant_tables();
  // the second save goes to another game folder
  game_set_root(path("second"));
  bool saved = save_game();
  // The root is restored before ASSERT_TRUE(saved), so a failed save cannot leave the later parts
  // writing into the second folder.
  game_set_root(dir_->path());
  headless_stop();
  ASSERT_TRUE(saved);
  // files_equal compares each file of the first save with its twin under "second/".
  for (const std::string& f : all_save_files()) EXPECT_TRUE(files_equal(path(f), path("second/" + f))) << f;
  fs::remove_all(path("second"));
}

// One way of damaging the save on disk, undone afterwards.
struct damage {
  // Label of the case. The loop also searches it for keywords to pick the file that the refusal
  // message must name.
  const char* what;
  // Both functions get the game root and a buffer private to the case, where apply stores the
  // bytes that revert writes back.
  std::function<void(const std::string& root, std::vector<char>& undo)> apply;
  std::function<void(const std::string& root, std::vector<char>& undo)> revert;
};

damage remove_file(const char* what, std::string file) {
  // Renames to ".away" instead of deleting, so revert restores the very same file.
  return {what, [file](const std::string& root, std::vector<char>&) { fs::rename(root + "/" + file, root + "/" + file + ".away"); },
          [file](const std::string& root, std::vector<char>&) { fs::rename(root + "/" + file + ".away", root + "/" + file); }};
}

damage shorten(const char* what, std::string file) {
  return {what,
          [file](const std::string& root, std::vector<char>& undo) {
            std::string p = root + "/" + file;
            long long n = file_size(p);
            undo.resize(1);
            read_at(p, undo.data(), 1, n - 1);
            ASSERT_EQ(::truncate(p.c_str(), n - 1), 0);
          },
          [file](const std::string& root, std::vector<char>& undo) {
            std::string p = root + "/" + file;
            long long n = file_size(p);
            // Grows the file by one zero byte, then writes the kept byte into it at the old last
            // position n.
            ASSERT_EQ(::truncate(p.c_str(), n + 1), 0);
            write_at(p, undo.data(), 1, n);
          }};
}

// The file replaced by one of the same size holding only zeros.
damage zero_fill(const char* what, std::string file) {
  return {what,
          [file](const std::string& root, std::vector<char>&) {
            std::string p = root + "/" + file;
            const long long n = file_size(p);
            // The original is moved aside whole. An empty file is created and extended by truncate
            // to the old size n, so the new file holds n zero bytes.
            fs::rename(p, p + ".away");
            std::ofstream(p, std::ios::binary).close();
            ASSERT_EQ(::truncate(p.c_str(), n), 0);
          },
          [file](const std::string& root, std::vector<char>&) {
            std::string p = root + "/" + file;
            // Drops the zero file and puts the original back.
            fs::remove(p);
            fs::rename(p + ".away", p);
          }};
}

damage lengthen(const char* what, std::string file) {
  return {what,
          [file](const std::string& root, std::vector<char>&) {
            std::string p = root + "/" + file;
            ASSERT_EQ(::truncate(p.c_str(), file_size(p) + 1), 0);
          },
          [file](const std::string& root, std::vector<char>&) {
            std::string p = root + "/" + file;
            ASSERT_EQ(::truncate(p.c_str(), file_size(p) - 1), 0);
          }};
}

damage poke(const char* what, std::string file, size_t offset, int32_t value) {
  return {what,
          [file, offset, value](const std::string& root, std::vector<char>& undo) {
            std::string p = root + "/" + file;
            undo.resize(4);
            read_at(p, undo.data(), 4, offset);
            write_at(p, &value, 4, offset);
          },
          [file, offset](const std::string& root, std::vector<char>& undo) {
            write_at(root + "/" + file, undo.data(), 4, offset);
          }};
}

// A name field of 13 bytes without its NUL.
damage fill_name(const char* what, std::string file, size_t offset) {
  return {what,
          [file, offset](const std::string& root, std::vector<char>& undo) {
            std::string p = root + "/" + file;
            undo.resize(NAME_LEN);
            read_at(p, undo.data(), NAME_LEN, offset);
            // Writes NAME_LEN bytes of the letters, which leaves out the terminating NUL of the
            // literal.
            write_at(p, "ABCDEFGHIJKLM", NAME_LEN, offset);
          },
          [file, offset](const std::string& root, std::vector<char>& undo) {
            write_at(root + "/" + file, undo.data(), NAME_LEN, offset);
          }};
}

void SaveLoadFiles::DamagedSavesAreRefusedWithoutTouchingTheWorld() {
  headless_start();
  load_game();  // the world as saved (an earlier part may have changed it)
  headless_stop();
  ASSERT_EQ(load_failed, 0);
  // Taken from the world as just loaded, and checked once after every case has been undone.
  canaries intact;
  // univ_runners is senshu_univ_table's offset in save.dat, and koukou_runner is the stride of a
  // high-school runner record.
  const size_t univ_runners = 296305, koukou_runner = sizeof(senshu_koukou_rec);
  // records in use (grade not 0), whose team the load checks
  auto in_use = [](auto& table, int n) {
    for (int i = n - 1; i >= 0; --i)
      if (table[i].grade != 0) return static_cast<size_t>(i);
    return static_cast<size_t>(0);
  };
  const size_t univ_runner = in_use(senshu_univ_table, SENSHU_UNIV_COUNT);
  const size_t last_runner = in_use(last_senshu_univ_table, SENSHU_UNIV_COUNT);
  const size_t era_runner = in_use(senshu_univ_koukou_era_table, SENSHU_UNIV_COUNT);
  const size_t hs_runner = in_use(senshu_koukou_table, SENSHU_KOUKOU_COUNT);
  // Each case is applied, loaded and reverted before the next, so every case damages the otherwise
  // intact save in exactly one way.
  const damage cases[] = {
      remove_file("save5 missing", "save/save5.dat"),
      remove_file("save4 missing", "save/save4.dat"),
      remove_file("save.dat missing", "save/save.dat"),
      shorten("save3 one byte short", "save/save3.dat"),
      shorten("save.dat one byte short", "save/save.dat"),
      lengthen("save4 one byte long", "save/save4.dat"),
      shorten("save2 one byte short", "save/save2.dat"),
      poke("player_univ 40", "save/save.dat", 123180, 40),
      poke("game_month 13", "save/save.dat", 167232, 13),
      poke("game_day 6", "save/save.dat", 167236, 6),
      poke("weather 5", "save/save.dat", 167240, 5),
      poke("course_rows 301", "save/save.dat", 221684 + 4 * 3, 301),
      poke("division 5", "save/save.dat", 138088 + 4 * (GF_TAIKOUSEN_DIVISION + 39), 5),
      poke("list row 26115", "save/save.dat", 123184 + 4 * 39, 26115),
      poke("university list page 2", "save/save.dat", 167268, 2),
      poke("graduates of university 40", "save/save.dat", 75008, 40),
      poke("runner grade 5", "save/save.dat", univ_runners + 100 * sizeof(senshu_univ_rec) + 28, 5),
      poke("runner of university 40", "save/save.dat",
           86401905 + last_runner * sizeof(senshu_univ_rec) + 20, 40),
      poke("player_koukou -1", "save/save5.dat", 22916, -1),
      poke("race school 1741", "save/save5.dat", 10744 + 4 * 178, 1741),
      poke("era school 1741", "save/save5.dat", 39986 + era_runner * koukou_runner + 56, 1741),
      poke("region 11", "save/save5.dat", 90333314 + 46 * sizeof(area_rec) + 40, 11),
      poke("prefecture 47", "save/save4.dat", 1740 * sizeof(koukou_rec) + 48, 47),
      poke("high-school runner grade 4", "save/save3.dat", 26114 * koukou_runner + 64, 4),
      poke("high-school runner school -1", "save/save3.dat", hs_runner * koukou_runner + 56, -1),
      // right-sized files of zeros pass the range checks: the world check refuses them
      zero_fill("save3 zero-filled", "save/save3.dat"),
      zero_fill("save4 zero-filled", "save/save4.dat"),
      zero_fill("save5 zero-filled", "save/save5.dat"),
      // a school name of a lone lead byte, a region name emptied
      poke("school name cut", "save/save4.dat", 5 * sizeof(koukou_rec) + offsetof(koukou_rec, name), 0x81),
      poke("region name empty", "save/save5.dat", 90333314 + 3 * sizeof(area_rec) + offsetof(area_rec, name), 0),
      // names that fill their 13 bytes with no NUL
      fill_name("university runner name fills its field", "save/save.dat",
                univ_runners + univ_runner * sizeof(senshu_univ_rec) + offsetof(senshu_univ_rec, name)),
      fill_name("high-school runner name fills its field", "save/save3.dat",
                hs_runner * koukou_runner + offsetof(senshu_koukou_rec, name)),
      fill_name("era runner name fills its field (save5)", "save/save5.dat",
                39986 + era_runner * koukou_runner + offsetof(senshu_koukou_rec, name)),
      fill_name("school name fills its field", "save/save4.dat", 7 * sizeof(koukou_rec) + offsetof(koukou_rec, name)),
  };
  for (const damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::vector<char> undo;
    // Damage is applied to the files only; the world in memory still holds the saved data.
    d.apply(dir_->path(), undo);
    canaries spots;
    // Flipping makes every spot differ from what the load would write, so all(true) afterwards
    // shows the load wrote none of them.
    spots.flip();
    int32_t before_mode = game_mode;
    // With the default font the messages are drawn and recorded, which saw_text needs.
    font16 = -1;
    headless_start();
    load_game();
    EXPECT_EQ(load_failed, 1);
    // refused before anything is read: the world, the names and ids of the
    // start-up lists among it, is as it was
    EXPECT_TRUE(spots.all(true));
    EXPECT_EQ(game_mode, before_mode);
    // the message names the file
    const char* file = std::strstr(d.what, "save5") || std::strstr(d.what, "region") ? "save/save5.dat"
                       : std::strstr(d.what, "save4") || std::strstr(d.what, "school name") ? "save/save4.dat"
                       : std::strstr(d.what, "save3") || std::strstr(d.what, "high-school runner") ? "save/save3.dat"
                       : std::strstr(d.what, "university runner name") ? "save/save.dat"
                                                                        : nullptr;
    // Only the missing save5.dat gets the not-found message naming the file. Every other refusal
    // must show the cannot-read message.
    if (std::string(d.what) == "save5 missing")
      EXPECT_TRUE(kit_headless::saw_text("セーブデータが見つかりません(save/save5.dat) Hit any key"));
    else
      EXPECT_TRUE(kit_headless::saw_text("セーブデータを読み込めません"));
    if (file) {
      EXPECT_TRUE(kit_headless::saw_text(file));
    }
    headless_stop();
    // Flips the spots back before reverting, so the world is again as loaded, which the next
    // case's canaries and the final intact check rely on.
    spots.flip();
    d.revert(dir_->path(), undo);
  }
  // the undamaged save still loads
  headless_start();
  // After every case has been reverted the save must load and restore every live block again.
  load_game();
  headless_stop();
  EXPECT_EQ(load_failed, 0);
  EXPECT_TRUE(intact.all(false));
}

void SaveLoadFiles::MissingGrowthPatternsAreRecreatedAsZeros() {
  // The growth patterns are moved out of the folder instead of deleted, so the original file can
  // be put back below.
  fs::rename(path("save/save2.dat"), path("save2.keep"));
  fs::remove(path("settei/nenpyouichi_koukou.dat"));    // missing (an older save): zeros, nothing said
  // Three bytes is a cut file, not a missing one. That is the case that must be reported, unlike
  // the removed high-school file.
  fs::resize_file(path("settei/nenpyouichi_univ.dat"), 3);  // cut: zeros, and said
  // Kept so the font can be put back once the messages have been checked.
  const int32_t kept_font = font16;
  font16 = -1;  // the default font: the message is drawn and recorded
  headless_start();
  load_game();
  EXPECT_TRUE(kit_headless::saw_text("save/save2.datがないため、全選手の成長パターンを0として読み込みました"));
  EXPECT_TRUE(kit_headless::saw_text("年表の表示位置のファイルが壊れていたため、初期値で読み込みました(settei/nenpyouichi_univ.dat)"));
  for (int i = 0; i < UNIV_COUNT; ++i) ASSERT_EQ(nenpyouichi_univ[i], 0) << i;
  headless_stop();
  EXPECT_EQ(load_failed, 0);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) ASSERT_EQ(seichou_pattern[i], 0) << i;
  for (int i = 0; i < KOUKOU_COUNT; ++i) ASSERT_EQ(nenpyouichi_koukou[i], 0) << i;
  // The load writes save2.dat back as 6400 bytes of zeros: 1600 int32 patterns, the size the
  // format test expects for it.
  EXPECT_EQ(file_size(path("save/save2.dat")), 6400);
  // the zeros now written (or an older save's zero-filled file) load, said again
  headless_start();
  load_game();
  EXPECT_EQ(load_failed, 0);
  // On the second load the zero-filled file is reported with its own message.
  EXPECT_TRUE(kit_headless::saw_text("save/save2.datが空(すべて0)のため"));
  headless_stop();
  fs::rename(path("save2.keep"), path("save/save2.dat"));
  headless_start();
  load_game();
  EXPECT_EQ(load_failed, 0);
  // With the original file back, no message mentions save2.dat.
  EXPECT_FALSE(kit_headless::saw_text("save/save2.dat"));
  headless_stop();
  // patterns outside 0..19 are taken as 0 and written back: said once
  const std::vector<int32_t> saved(seichou_pattern, seichou_pattern + SENSHU_UNIV_COUNT);
  const int32_t wild[2] = {20, -1};
  // Pattern 20 goes to runner 3 and pattern -1 to the last runner, both at 4 bytes per runner from
  // the file start.
  ASSERT_TRUE(write_at(path("save/save2.dat"), &wild[0], 4, 4 * 3));
  ASSERT_TRUE(write_at(path("save/save2.dat"), &wild[1], 4, 4 * (SENSHU_UNIV_COUNT - 1)));
  // The first round reports two runners and writes zeros back into the file. The second round
  // finds them in range, so the message must not appear again while the patterns stay the same.
  for (int round = 0; round < 2; ++round) {
    headless_start();
    load_game();
    EXPECT_EQ(load_failed, 0);
    EXPECT_EQ(kit_headless::saw_text("save/save2.datの成長パターンが範囲外(0～19以外)の選手2人を成長パターン0として読み込みました"),
              round == 0);
    headless_stop();
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
      ASSERT_EQ(seichou_pattern[i], i == 3 || i == SENSHU_UNIV_COUNT - 1 ? 0 : saved[i]) << i;
  }
  int32_t written = -1;
  // Runner 3's slot in the file now holds 0, showing the write-back.
  ASSERT_TRUE(read_at(path("save/save2.dat"), &written, 4, 4 * 3));
  EXPECT_EQ(written, 0);
  font16 = kept_font;

  // the high-school coach bonus comes from its settings file, not from the save;
  // a missing file is created holding 0
  int32_t saved_bonus = 0;
  // Reads the bonus slot from the save file, so the value that is later put back matches the save.
  ASSERT_TRUE(read_at(path("save/save.dat"), &saved_bonus, 4, 138088 + 4 * GF_MEISHOU_BONUS_KOUKOU));
  fs::rename(path("settei/meishousettei.dat"), path("meishou.keep"));
  headless_start();
  load_game();
  headless_stop();
  EXPECT_EQ(game_flags[GF_MEISHOU_BONUS_KOUKOU], 0);
  int32_t created = -1;
  EXPECT_EQ(file_size(path("settei/meishousettei.dat")), 4);
  ASSERT_TRUE(read_at(path("settei/meishousettei.dat"), &created, 4, 0));
  EXPECT_EQ(created, 0);
  // Three more than the saved value, so a result equal to it can only have come from the settings
  // file.
  const int32_t bonus = saved_bonus + 3;
  ASSERT_TRUE(write_at(path("settei/meishousettei.dat"), &bonus, 4, 0));
  headless_start();
  load_game();
  headless_stop();
  EXPECT_EQ(game_flags[GF_MEISHOU_BONUS_KOUKOU], bonus);
  const int32_t wild_bonus = 801;  // past the -50..800 the player can type: 0
  ASSERT_TRUE(write_at(path("settei/meishousettei.dat"), &wild_bonus, 4, 0));
  headless_start();
  load_game();
  headless_stop();
  EXPECT_EQ(game_flags[GF_MEISHOU_BONUS_KOUKOU], 0);
  // Puts the original settings file back and the bonus in memory back to the saved value.
  fs::remove(path("settei/meishousettei.dat"));
  fs::rename(path("meishou.keep"), path("settei/meishousettei.dat"));
  game_flags[GF_MEISHOU_BONUS_KOUKOU] = saved_bonus;
  headless_start();
  ASSERT_TRUE(save_game());  // puts the scroll positions back in a file
  load_game();
  headless_stop();
  EXPECT_EQ(load_failed, 0);
}

// Identity and state of a file on disk. A file replaced by rename gets a new inode, and a file
// rewritten in place gets a new mtime, so an unchanged triple means the file was left alone.
struct file_state {
  ino_t inode;
  timespec mtime;
  off_t size;
};

std::vector<file_state> snapshot(const std::vector<std::string>& paths) {
  std::vector<file_state> v;
  for (const std::string& p : paths) {
    // Zero-initialised, so a file that stat cannot find records all-zero values rather than
    // garbage.
    struct stat st {};
    ::stat(p.c_str(), &st);
    v.push_back({st.st_ino, st.st_mtim, st.st_size});
  }
  return v;
}

// Compares index by index, nanoseconds of mtime included; both vectors must come from the same
// path list.
bool same(const std::vector<file_state>& a, const std::vector<file_state>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].inode != b[i].inode || a[i].size != b[i].size || a[i].mtime.tv_sec != b[i].mtime.tv_sec ||
        a[i].mtime.tv_nsec != b[i].mtime.tv_nsec)
      return false;
  return true;
}

void SaveLoadFiles::FailedSavesKeepTheOldSave() {
  std::vector<std::string> paths;
  for (const std::string& f : all_save_files()) paths.push_back(path(f));
  // 104460 is this settings file's full size, so the whole file is kept for comparison.
  std::vector<char> settei_before(104460);
  ASSERT_TRUE(read_at(path("settei/nenpyouichi_senshu_koukou.dat"), settei_before.data(), settei_before.size(), 0));

  // arrange returns false when the failure cannot be set up here. pumps goes to headless_start,
  // and message says whether the failure message must be shown.
  struct failure {
    const char* what;
    std::function<bool()> arrange;  // false: not possible here
    std::function<void()> undo;
    int pumps;
    bool message;
  };
  const failure cases[] = {
      {"a file that cannot be created",
       [&] { return fs::create_directory(path("save/save3.dat.tmp")); },
       [&] { fs::remove(path("save/save3.dat.tmp")); }, 1000, true},
      {"a read-only folder",
       [&] { return ::geteuid() != 0 && ::chmod(path("settei").c_str(), 0555) == 0; },
       [&] { ::chmod(path("settei").c_str(), 0755); }, 1000, true},
      {"the window closed between files", [] { return true; }, [] {}, 3, false},
  };
  for (const failure& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.arrange()) continue;  // root writes into read-only folders
    std::vector<file_state> before = snapshot(paths);
    // The year and a settings value are changed, so any file that did get written would differ
    // from the snapshot.
    game_year += 1;
    nenpyouichi_senshu_koukou[0] += 1;
    game_mode = MODE_RUNNING;
    font16 = -1;
    headless_start(c.pumps);
    EXPECT_FALSE(save_game());
    EXPECT_EQ(save_failed, 1);
    EXPECT_EQ(kit_headless::saw_text("セーブに失敗しました"), c.message);
    if (!c.message) {
      EXPECT_EQ(game_mode, MODE_QUIT);
    }
    headless_stop();
    c.undo();
    // Checked after undo so that the blocking directory is gone. Inode, size and mtime of every
    // file must be unchanged.
    EXPECT_TRUE(same(before, snapshot(paths)));
    for (const std::string& f : all_save_files()) EXPECT_FALSE(fs::exists(path(f + ".tmp"))) << f;
    std::vector<char> settei_after(settei_before.size());
    ASSERT_TRUE(read_at(path("settei/nenpyouichi_senshu_koukou.dat"), settei_after.data(), settei_after.size(), 0));
    EXPECT_EQ(settei_before, settei_after);
    // The changes are taken back so the next case, and later parts, see the suite's world.
    game_year -= 1;
    nenpyouichi_senshu_koukou[0] -= 1;
  }
}

void SaveLoadFiles::WindowClosedAfterTheLastFileKeepsTheNewSave() {
  // every file is complete when the last pump reports the window gone
  game_year += 1;
  game_mode = MODE_RUNNING;
  font16 = -1;
  // kPumpsOfASave - 1 is 1 + 5 - 1 = 5 pumps, so the window is reported gone only at the last
  // pump, after every file has been written.
  headless_start(kPumpsOfASave - 1);
  EXPECT_TRUE(save_game());
  headless_stop();
  EXPECT_EQ(save_failed, 0);
  EXPECT_EQ(game_mode, MODE_QUIT);
  int32_t year = 0;
  // 167228 is game_year's offset; it must hold the new year.
  ASSERT_TRUE(read_at(path("save/save.dat"), &year, 4, 167228));
  EXPECT_EQ(year, game_year);
  for (const std::string& f : all_save_files()) EXPECT_FALSE(fs::exists(path(f + ".tmp"))) << f;
  // one pump fewer: the window is gone before save.dat is written, the old save stays
  game_year += 1;
  // Four pumps end the save before save.dat. The save fails, and the old save.dat keeps the
  // previous year.
  headless_start(kPumpsOfASave - 2);
  EXPECT_FALSE(save_game());
  headless_stop();
  ASSERT_TRUE(read_at(path("save/save.dat"), &year, 4, 167228));
  EXPECT_EQ(year, game_year - 1);
  // Back to the suite's year, and saved again, so later parts start from the suite's save.
  game_year -= 2;
  headless_start();
  ASSERT_TRUE(save_game());
  headless_stop();
}

void SaveLoadFiles::ListRowsOfHighSchoolRunnersLoad() {
  // the high-school roster leaves high-school runner ids in the list rows
  const size_t row14 = 123184 + 4 * 14;
  // The last high-school runner id, used as a list row value.
  int32_t keep = 0, hs_runner = SENSHU_KOUKOU_COUNT - 1;
  ASSERT_TRUE(read_at(path("save/save.dat"), &keep, 4, row14));
  ASSERT_TRUE(write_at(path("save/save.dat"), &hs_runner, 4, row14));
  headless_start();
  load_game();
  headless_stop();
  // The file is restored before the checks, so a failed expectation cannot leave a changed save
  // for the next parts.
  ASSERT_TRUE(write_at(path("save/save.dat"), &keep, 4, row14));
  EXPECT_EQ(load_failed, 0);
  EXPECT_EQ(list_row_ids[14], hs_runner);
}

void SaveLoadFiles::HighTenacityInTheSaveRedrawsSpurtAndTenacity() {
  // Runner 0's tenacity in the file.
  const size_t tenacity_at = 296305 + offsetof(senshu_univ_rec, tenacity);
  int32_t keep = 0, high = 150;
  ASSERT_TRUE(read_at(path("save/save.dat"), &keep, 4, tenacity_at));
  ASSERT_TRUE(write_at(path("save/save.dat"), &high, 4, tenacity_at));
  // A fixed seed makes the tenacity redraw the same on every run.
  rand_seed(5);
  headless_start();
  load_game();
  headless_stop();
  ASSERT_TRUE(write_at(path("save/save.dat"), &keep, 4, tenacity_at));
  EXPECT_EQ(load_failed, 0);
  // Runner 0 had more than 99, so its first spare value is zeroed.
  EXPECT_EQ(senshu_univ_table[0].spare_f64[0], 0.0);
  int fastest = 0;
  // Finds the lowest entrance time; the strict comparison keeps the lowest id among ties. That
  // runner must hold the table's first spurt value.
  for (int i = 1; i < SENSHU_UNIV_COUNT; ++i)
    if (senshu_univ_table[i].entrance_5000 < senshu_univ_table[fastest].entrance_5000) fastest = i;
  EXPECT_EQ(senshu_univ_table[fastest].spurt, spurt_rank_table[0]);
  for (const senshu_univ_rec& r : senshu_univ_table) {
    if (r.grade == 1) {
      // Redrawn tenacity per grade: grade 1 lies in 1..40 and grade 4 in 60..99, as in the repair
      // test below.
      EXPECT_TRUE(r.tenacity >= 1 && r.tenacity <= 40);
    } else if (r.grade == 4) {
      EXPECT_TRUE(r.tenacity >= 60 && r.tenacity <= 99);
    }
  }
}

// Where a saved variable lies in save.dat.
size_t save_offset_of(const void* variable) {
  // Linear search by block address. A variable outside save.dat adds a failure and returns 0, so
  // the calling part continues with a wrong offset rather than aborting.
  for (const save_block_info& b : save_blocks(SAVE_FILE_SAVE))
    if (b.data == variable) return b.offset;
  ADD_FAILURE() << "not in save.dat";
  return 0;
}

void SaveLoadFiles::DivisionRepairKeepsTheSavedModeAndScreen() {
  const std::string save = path("save/save.dat");
  const size_t mode_at = save_offset_of(&game_mode), screen_at = save_offset_of(&game_screen);
  const size_t division_at = save_offset_of(game_flags) + 4 * GF_TAIKOUSEN_DIVISION;
  int32_t keep[3] = {};
  ASSERT_TRUE(read_at(save, &keep[0], 4, mode_at));
  ASSERT_TRUE(read_at(save, &keep[1], 4, screen_at));
  ASSERT_TRUE(read_at(save, &keep[2], 4, division_at));
  // Division 0 for university 0 triggers the reassignment. The mode and screen are set to values
  // that the load must keep.
  const int32_t mode = MODE_PROCESS_TURN, screen = SCREEN_SCHOOL, division = 0;
  ASSERT_TRUE(write_at(save, &mode, 4, mode_at));
  ASSERT_TRUE(write_at(save, &screen, 4, screen_at));
  ASSERT_TRUE(write_at(save, &division, 4, division_at));
  headless_start();
  load_game();
  headless_stop();
  // All three values are restored in the file before any check can fail.
  ASSERT_TRUE(write_at(save, &keep[0], 4, mode_at));
  ASSERT_TRUE(write_at(save, &keep[1], 4, screen_at));
  ASSERT_TRUE(write_at(save, &keep[2], 4, division_at));
  EXPECT_EQ(load_failed, 0);
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  int count[5] = {};
  // Counts universities per division 0..4. Forty universities spread ten to each of divisions 1 to
  // 4 leave none in 0.
  for (int u = 0; u < UNIV_COUNT; ++u) ++count[game_flags[GF_TAIKOUSEN_DIVISION + u]];
  EXPECT_EQ(count[0], 0);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(count[d], 10) << d;
}

// Every test process writes the full-size save once (SetUpTestSuite), so the
// file tests are two: what is written and read back, and what must fail.
TEST_F(SaveLoadFiles, WrittenAndReadBack) {
  {
    SCOPED_TRACE("layout");
    // Runs first, while the files and world are exactly as the suite wrote them.
    FilesHaveTheirExactSizesAndLayout();
  }
  {
    SCOPED_TRACE("round trip");
    RoundTripIsByteIdentical();
  }
  {
    SCOPED_TRACE("missing growth patterns");
    MissingGrowthPatternsAreRecreatedAsZeros();
  }
  {
    SCOPED_TRACE("high-school runners in the list rows");
    ListRowsOfHighSchoolRunnersLoad();
  }
  {
    SCOPED_TRACE("tenacity repair");
    HighTenacityInTheSaveRedrawsSpurtAndTenacity();
  }
  {
    SCOPED_TRACE("division repair");
    DivisionRepairKeepsTheSavedModeAndScreen();
  }
  {
    SCOPED_TRACE("window closed after the last file");
    WindowClosedAfterTheLastFileKeepsTheNewSave();
  }
}

TEST_F(SaveLoadFiles, FailuresLeaveWorldAndSaveIntact) {
  {
    SCOPED_TRACE("damaged saves");
    // Runs before the failed saves and reloads the save itself first, since earlier parts may have
    // changed the world.
    DamagedSavesAreRefusedWithoutTouchingTheWorld();
  }
  {
    SCOPED_TRACE("failed saves");
    FailedSavesKeepTheOldSave();
  }
}

// ---- the repairs, on the tables in memory --------------------------------------------

struct repair_case {
  // Label shown by SCOPED_TRACE. arrange changes the plain world, and check inspects it after all
  // three repairs.
  const char* what;
  std::function<void()> arrange;
  std::function<void()> check;
};

void plain_world() {
  // Only these three tables are cleared; the repairs read the runner records, the university fame
  // and the division flags.
  std::memset(senshu_univ_table, 0, sizeof senshu_univ_table);
  std::memset(univ_table, 0, sizeof univ_table);
  std::memset(game_flags, 0, sizeof game_flags);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    // Ids 0..399 get grade 4, 400..799 grade 3, 800..1199 grade 2 and 1200..1599 grade 1.
    r.grade = 4 - i / 400;
    r.tenacity = 50;
    r.spurt = 50;
    // 37 and 400 share no factor, so i and i + 400 give the same key, and each key 900..1299
    // belongs to exactly four ids. Key 900, for example, belongs to ids 0, 400, 800 and 1200.
    r.entrance_5000 = 900 + (i * 37) % 400;  // ties between ids
    // 1.5 everywhere, so a zeroed spare value is easy to spot.
    r.spare_f64[0] = r.spare_f64[1] = r.spare_f64[2] = 1.5;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    // 13 and 20 share no factor, so each fame 0..19 belongs to exactly two universities, u and u +
    // 20. University 3 has fame 39 % 20 = 19, and universities 0 and 20 have fame 0.
    univ_table[u].meisei = (u * 13) % 20;  // ties between universities
    // Universities 0..9 start in division 1, 10..19 in 2, 20..29 in 3 and 30..39 in 4.
    game_flags[GF_TAIKOUSEN_DIVISION + u] = 1 + u / 10;
  }
}

void repair_all() {
  // The same three repairs in a fixed order: spare values, then spurt and tenacity, then
  // divisions.
  load_repair_spare_f64();
  load_repair_spurt_tenacity();
  load_repair_taikousen_divisions();
}

TEST(LoadRepairs, EachRepair) {
  const repair_case cases[] = {
      {"tenacity above 99 zeroes that runner's spare values only",
       [] {
         // 120 is above 99 and 99 is not, so only runner 5's spare values are zeroed. Runner 0
         // still has 50, so no redraw happens.
         senshu_univ_table[5].tenacity = 120;
         senshu_univ_table[6].tenacity = 99;
       },
       [] {
         EXPECT_EQ(senshu_univ_table[5].spare_f64[2], 0.0);
         EXPECT_EQ(senshu_univ_table[6].spare_f64[2], 1.5);
         // runner 0 has 99 or less: nobody's spurt or tenacity changes
         EXPECT_EQ(senshu_univ_table[5].tenacity, 120);
         EXPECT_EQ(senshu_univ_table[7].spurt, 50);
       }},
      {"runner 0 above 99 ranks spurt by entrance time and redraws tenacity by grade",
       [] {
         // Runner 0 above 99 is what triggers the spurt and tenacity redraw. Runner 1599 is made a
         // free slot, with grade 0, to show that the redraw skips it.
         senshu_univ_table[0].tenacity = 100;
         senshu_univ_table[1599].grade = 0;
         senshu_univ_table[1599].tenacity = 77;
       },
       [] {
         // keys 900..1299; the lowest id of each key comes first
         std::vector<int> order(SENSHU_UNIV_COUNT);
         for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) order[i] = i;
         // stable_sort keeps ids in ascending order among equal keys. Key 900 therefore ranks ids
         // 0, 400, 800, 1200 as places 0..3, which must hold spurt_rank_table[0..3].
         std::stable_sort(order.begin(), order.end(), [](int a, int b) {
           return senshu_univ_table[a].entrance_5000 < senshu_univ_table[b].entrance_5000;
         });
         for (int k = 0; k < SENSHU_UNIV_COUNT; ++k)
           ASSERT_EQ(senshu_univ_table[order[k]].spurt, spurt_rank_table[k]) << k;
         // The repair leaves the sorted ids and their keys in univ_sort_ids and univ_sort_keys.
         EXPECT_EQ(univ_sort_ids[0], order[0]);
         EXPECT_EQ(univ_sort_keys[1599], senshu_univ_table[order[1599]].entrance_5000);
         // Tenacity bounds indexed by grade: 1 gives 1..40, 2 gives 20..59, 3 gives 50..99 and 4
         // gives 60..99. The loop skips the free slot 1599.
         const int lo[5] = {0, 1, 20, 50, 60}, hi[5] = {0, 40, 59, 99, 99};
         for (int i = 0; i < SENSHU_UNIV_COUNT - 1; ++i) {
           int g = senshu_univ_table[i].grade;
           ASSERT_GE(senshu_univ_table[i].tenacity, lo[g]) << i;
           ASSERT_LE(senshu_univ_table[i].tenacity, hi[g]) << i;
         }
         EXPECT_EQ(senshu_univ_table[1599].tenacity, 77);  // free slot kept
         EXPECT_EQ(senshu_univ_table[0].spare_f64[0], 0.0);  // runner 0 had 100
         EXPECT_EQ(senshu_univ_table[1].spare_f64[0], 1.5);
       }},
      {"division 0 for university 0 assigns all divisions by fame",
       [] { game_flags[GF_TAIKOUSEN_DIVISION] = 0; },
       [] {
         // Fame order 19 down to 0: places 0..9 go to division 1, and so on to places 30..39 in
         // division 4.
         int count[5] = {};
         for (int u = 0; u < UNIV_COUNT; ++u) ++count[game_flags[GF_TAIKOUSEN_DIVISION + u]];
         EXPECT_EQ(count[1], 10);
         EXPECT_EQ(count[4], 10);
         // fame 19 (university 3) leads; among fame 0 (universities 0, 20) the lower id ranks first
         EXPECT_EQ(univ_finish_order[0], 3);
         EXPECT_EQ(univ_finish_order[38], 0);
         EXPECT_EQ(univ_finish_order[39], 20);
         EXPECT_EQ(game_flags[GF_TAIKOUSEN_DIVISION + 3], 1);
         EXPECT_EQ(game_flags[GF_TAIKOUSEN_DIVISION + 20], 4);
         // The leading key is university 3's fame as a double.
         EXPECT_EQ(univ_team_sort_keys[0], 19.0);
       }},
      {"division 1 for university 0 keeps every division, zeros included",
       [] {
         // Division 1 for university 0 means no reassignment, so even the 0 given to university 25
         // stays.
         game_flags[GF_TAIKOUSEN_DIVISION] = 1;
         game_flags[GF_TAIKOUSEN_DIVISION + 25] = 0;
       },
       [] {
         EXPECT_EQ(game_flags[GF_TAIKOUSEN_DIVISION + 25], 0);
         EXPECT_EQ(game_flags[GF_TAIKOUSEN_DIVISION + 39], 4);
       }},
  };
  for (const repair_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same plain world, so cases cannot affect one another.
    plain_world();
    c.arrange();
    repair_all();
    c.check();
  }
}

TEST(LoadRepairs, SpurtTableShape) {
  // The first twelve and last twelve of the 1600 entries, the last starting at 1588, are pinned
  // exactly. The block statistics below cover the rest.
  const int head[12] = {99, 98, 99, 99, 97, 99, 99, 98, 99, 97, 99, 98};
  const int tail[12] = {26, 26, 3, 2, 3, 3, 1, 11, 33, 3, 1, 2};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(spurt_rank_table[i], head[i]);
    EXPECT_EQ(spurt_rank_table[1588 + i], tail[i]);
  }
  // Each block of 100 ranks: mean, median (the mean of the 50th and 51st
  // smallest values), lowest and highest value.
  struct BlockShape {
    double mean, median;
    int lowest, highest;
  };
  const BlockShape blocks[16] = {
      {94.5, 96, 84, 99}, {85.3, 87, 50, 98}, {78.2, 80, 26, 99}, {71.8, 74, 25, 97},
      {63.5, 69, 2, 99},  {58.3, 61, 1, 96},  {52.8, 53, 8, 94},  {51.2, 49, 8, 90},
      {43.1, 42, 1, 98},  {38.4, 38, 1, 89},  {32.0, 26, 1, 94},  {31.7, 28, 1, 81},
      {25.4, 19, 1, 74},  {24.9, 17, 1, 88},  {21.9, 14, 1, 88},  {19.2, 12, 1, 88},
  };
  for (int b = 0; b < 16; ++b) {
    int count[100] = {};
    double sum = 0;
    for (int i = 0; i < 100; ++i) {
      int v = spurt_rank_table[b * 100 + i];
      // Every value must lie in 1..99; this also keeps count[v] in range.
      ASSERT_TRUE(v >= 1 && v <= 99) << b * 100 + i;
      ++count[v];
      sum += v;
    }
    // seen is the number of values up to v, and v advances until it reaches n. With count[1] = 3
    // and count[2] = 2, n = 4 gives seen 3 < 4, then v = 2 with seen 5, so 2 is returned.
    auto nth_smallest = [&](int n) {  // n = 1: the smallest
      int v = 1;
      for (int seen = count[1]; seen < n; seen += count[v]) ++v;
      return v;
    };
    // Both scans stop because the assertions above guarantee a hundred values within 1..99.
    int lowest = 1, highest = 99;
    while (count[lowest] == 0) ++lowest;
    while (count[highest] == 0) --highest;
    // A tolerance of 0.05, since the expected means are given to one decimal.
    EXPECT_NEAR(sum / 100, blocks[b].mean, 0.05) << "block " << b;
    EXPECT_DOUBLE_EQ((nth_smallest(50) + nth_smallest(51)) / 2.0, blocks[b].median) << "block " << b;
    EXPECT_EQ(lowest, blocks[b].lowest) << "block " << b;
    EXPECT_EQ(highest, blocks[b].highest) << "block " << b;
  }
  int top = 0, bottom = 0;
  for (int v : spurt_rank_table) {
    top += v == 99;
    bottom += v <= 5;
  }
  // Across all 1600 entries, exactly 16 are 99 and 96 are 5 or below.
  EXPECT_EQ(top, 16);
  EXPECT_EQ(bottom, 96);
}

}  // namespace
