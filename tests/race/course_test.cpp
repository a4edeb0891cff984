// The course loader: the number grammar of the stage-count and slope files,
// the echo files, the refused courses and their messages; the fame table.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/shipped_files.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "relay_test_util.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

class RelayCourse : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start();
    game_mode = MODE_RUNNING;
  }
  void TearDown() override {
    relay_kit_stop();
    game_mode = MODE_RUNNING;
  }
  void write(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(dir.file(relative)).parent_path());
    std::ofstream(dir.file(relative), std::ios::binary) << bytes;
  }
  void stages(const std::string& text) { write("data/kukansuu/tc/kukansuu.txt", text); }
  void slope(int n, const std::string& text) {
    char name[64];
    std::snprintf(name, sizeof name, "data/hyoukousa/tc/%02d.txt", n);
    write(name, text);
  }
  std::string echo(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "data/hyoukousa/tc/test%02d.txt", n);
    std::vector<char> b = read_file(dir.file(name));
    return std::string(b.begin(), b.end());
  }
  bool load() { return load_course("tc", "kukansuu.txtの読み込みに失敗", "/hyoukousa/tc/%02d.txtの読み込みに失敗", "x"); }
  relay_game_dir dir;
};

TEST_F(RelayCourse, StageCountTakesTheLastValue) {
  struct count_case {
    const char* text;
    int before, expected;
  } cases[] = {
      {"8\n", 3, 8}, {"3,8", 3, 8}, {"20", 3, 20}, {" +5 stages\r\n", 1, 5}, {"1-2", 3, 1},
  };
  for (int n = 1; n <= 20; ++n) slope(n, "0.001\n");
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.text);
    race_stage_count = c.before;
    stages(c.text);
    ASSERT_TRUE(load());
    EXPECT_EQ(race_stage_count, c.expected);
  }
}

TEST_F(RelayCourse, SlopeLinesBecomeRowsAndAreEchoed) {
  struct slope_case {
    const char* text;
    int rows;
    double slot0, slot1;
    const char* echo;
  } cases[] = {
      {"0.01\n-0.02\n", 2, 0.01, -0.02,
       "kukanbangou=0 gyousuu=0 0.0100000000\nkukanbangou=0 gyousuu=1 -0.0200000000\n"},
      {"0.01\r\n-0.02\r\n", 2, 0.01, -0.02, nullptr},
      {"0.05,0.07\n", 1, 0.07, 0.0, "kukanbangou=0 gyousuu=0 0.0500000000,kukanbangou=0 gyousuu=0 0.0700000000\n"},
      {" -.04 %\n", 1, -0.04, 0.0, nullptr},  // only digits, '-' and '.' are kept
      {"0.03\n\n", 2, 0.03, 0.0, nullptr},  // a blank line keeps the slot's earlier slope
      {"0.05.3\n", 1, 0.05, 0.0, nullptr},  // the longest number at the start of the field
      // a field ends after its 100th character and the next one goes on in the same line
      {"0.01                                                                                                0.02\n",
       1, 0.02, 0.0, "kukanbangou=0 gyousuu=0 0.0100000000kukanbangou=0 gyousuu=0 0.0200000000\n"},
      {"0.01\n\xff" "0.02\n", 1, 0.01, 0.0, "kukanbangou=0 gyousuu=0 0.0100000000\n"},  // 0xFF ends the file
  };
  stages("1\n");
  for (const slope_case& c : cases) {
    SCOPED_TRACE(c.text);
    course_elevation[0][0] = course_elevation[0][1] = 0.0;
    slope(1, c.text);
    ASSERT_TRUE(load());
    EXPECT_EQ(course_rows[0], c.rows);
    EXPECT_DOUBLE_EQ(course_elevation[0][0], c.slot0);
    EXPECT_DOUBLE_EQ(course_elevation[0][1], c.slot1);
    if (c.echo) {
      EXPECT_EQ(echo(1), c.echo);
    }
  }
  // at most 300 rows
  std::string many;
  for (int i = 0; i < 350; ++i) many += "0.001\n";
  slope(1, many);
  ASSERT_TRUE(load());
  EXPECT_EQ(course_rows[0], 300);
  std::string e = echo(1);
  EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 300);
}

TEST_F(RelayCourse, UnsoundCoursesAreRefusedWithTheFileNamedAndTheArraysKept) {
  struct bad_case {
    const char* count;
    const char* slope1;
    const char* message;
  } cases[] = {
      {"-2\n", "0.01\n", "data/kukansuu/tc/kukansuu.txtの区間数が不正です(-2)"},
      {"0\n", "0.01\n", "data/kukansuu/tc/kukansuu.txtの区間数が不正です(0)"},
      {"21\n", "0.01\n", "data/kukansuu/tc/kukansuu.txtの区間数が不正です(21)"},  // past the 20 stages a relay has
      {"", "0.01\n", "data/kukansuu/tc/kukansuu.txtに区間数がありません"},
      {"abc\r\n\n", "0.01\n", "data/kukansuu/tc/kukansuu.txtに区間数がありません"},
      {"1\n", "", "data/hyoukousa/tc/01.txtに勾配の行がありません"},
      {"1\n", "0.01\n0.35\n", "data/hyoukousa/tc/01.txtの2行目の勾配が範囲外です"},
      {"1\n", "-0.25\n", "data/hyoukousa/tc/01.txtの1行目の勾配が範囲外です"},
      // cut inside a row: the stage's length is not known
      {"1\n", "0.01\n0.02\n0.0", "data/hyoukousa/tc/01.txtの3行目が途中で切れています"},
      {"1\n", "0.01\n-0.02", "data/hyoukousa/tc/01.txtの2行目が途中で切れています"},
      {"3\n", "0.01\n", "/hyoukousa/tc/03.txtの読み込みに失敗"},
  };
  // a course in place from before
  stages("2\n");
  slope(1, "0.02\n0.02\n0.02\n");
  slope(2, "0.03\n");
  ASSERT_TRUE(load());
  slope(2, "0.01\n0.01\n");  // stage 2 of the damaged courses
  fs::remove(dir.file("data/hyoukousa/tc/03.txt"));
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.message);
    ++turn_serial;  // each on a turn of its own: a failure is told once a turn
    stages(c.count);
    slope(1, c.slope1);
    qvtest::answer_with_a_key(c.message);
    EXPECT_FALSE(load());
    EXPECT_EQ(game_mode, MODE_RUNNING);  // reported, and the program goes on
    EXPECT_TRUE(kit_headless::saw_text(c.message));
    EXPECT_EQ(race_stage_count, 2);
    EXPECT_EQ(course_rows[0], 3);
    EXPECT_EQ(course_rows[1], 1);
    EXPECT_EQ(course_elevation[0][0], 0.02);
    EXPECT_EQ(course_elevation[1][0], 0.03);
  }
  fs::remove(dir.file("data/kukansuu/tc/kukansuu.txt"));
  ++turn_serial;
  qvtest::answer_with_a_key("kukansuu.txtの読み込みに失敗");
  EXPECT_FALSE(load());
  EXPECT_TRUE(kit_headless::saw_text("kukansuu.txtの読み込みに失敗"));
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

// A course is read for every race run on it: an echo that already holds the
// stage's text stays the file it is, and one that differs is written again.
TEST_F(RelayCourse, AnEchoIsWrittenOnlyWhenItsTextChanges) {
  stages("1\n");
  slope(1, "0.01\n0.02\n");
  ASSERT_TRUE(load());
  const std::string first = echo(1);
  const std::string path = dir.file("data/hyoukousa/tc/test01.txt");
  const timespec long_ago[2] = {{946684800, 0}, {946684800, 0}};  // a write would move it on
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), long_ago, 0), 0);
  ASSERT_TRUE(load());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, 946684800);
  EXPECT_EQ(echo(1), first);
  // damaged in place, cut short, or gone: the text comes back
  std::string damaged = first;
  damaged[damaged.size() / 2] ^= 1;
  for (const std::string& was : {damaged, first.substr(0, 10), first + "x"}) {
    write("data/hyoukousa/tc/test01.txt", was);
    ASSERT_TRUE(load());
    EXPECT_EQ(echo(1), first);
  }
  fs::remove(path);
  ASSERT_TRUE(load());
  EXPECT_EQ(echo(1), first);
}

TEST_F(RelayCourse, AnEchoThatCannotBeWrittenDoesNotStopTheLoad) {
  stages("1\n");
  slope(1, "0.01\n0.02\n");
  fs::create_directories(dir.file("data/hyoukousa/tc/test01.txt"));  // a folder in its place
  EXPECT_TRUE(load());
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(course_rows[0], 2);
}

TEST_F(RelayCourse, ShippedCoursesLoad) {
  struct shipped {
    const char* stem;
    int stages, first_rows;
  } cases[] = {{"ekiden10", 6, 80}, {"ekiden11", 8, 95}, {"ekiden01", 10, 213}, {"yosen01", 1, 211},
               {"half03", 1, 211}, {"ekidenkoukou", 7, 100}, {"ekidenima", 6, 80}};
  for (const shipped& c : cases) {
    SCOPED_TRACE(c.stem);
    ASSERT_TRUE(load_course(c.stem, "a", "b", "c"));
    EXPECT_EQ(race_stage_count, c.stages);
    EXPECT_EQ(course_rows[0], c.first_rows);
  }
}

TEST_F(RelayCourse, FameTableGivesOneValuePerLine) {
  write("data/meisei/t.txt", "400\r\n320,330\n\nx\n50");
  int32_t points[40];
  std::memset(points, 0, sizeof points);
  ASSERT_TRUE(read_number_table("data/meisei/t.txt", points, 40));
  const int32_t expected[6] = {400, 330, 0, 0, 50, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(points[i], expected[i]) << i;
  EXPECT_FALSE(read_number_table("data/meisei/none.txt", points, 40));
}

// A fame table is taken whole or not at all: a value outside 0..FAME_POINTS_MAX
// on a line the race reads refuses the table and leaves the points as they
// were; lines past those read are not looked at.
TEST_F(RelayCourse, FameTableOutOfRangeIsRefusedWhole) {
  const std::string bound = std::to_string(FAME_POINTS_MAX), past = std::to_string(FAME_POINTS_MAX + 1);
  struct range_case {
    std::string text;
    int lines;
    bool read;
    int32_t second;  // points[1] afterwards
  } cases[] = {
      {"100\n" + bound + "\n", 6, true, FAME_POINTS_MAX},
      {"100\n0\n", 6, true, 0},
      {"100\n" + past + "\n", 6, false, 7},
      {"100\n-1\n", 6, false, 7},
      {"100\n-99999999\n", 6, false, 7},
      {"100\n50\n\n\n\n\n99999999\n", 6, true, 50},  // the 7th line is not read
      {"100\n50\n\n\n\n\n99999999\n", 7, false, 7},
      {"100\n9," + past + "\n", 6, false, 7},  // the value is the line's last
      {"100\n" + past + ",9\n", 6, true, 9},
  };
  for (const range_case& c : cases) {
    SCOPED_TRACE(c.text + " lines " + std::to_string(c.lines));
    write("data/meisei/t.txt", c.text);
    int32_t points[7] = {7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(read_number_table("data/meisei/t.txt", points, c.lines), c.read);
    EXPECT_EQ(points[0], c.read ? 100 : 7);
    EXPECT_EQ(points[1], c.second);
  }
}

}  // namespace
