// The previous editions of the university races: the relay page at its
// display point, the qualifier's and the student half's one-university lists,
// the November qualifier's result screen, and the pages as a player uses them
// from a hand-written last.dat.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_view/last_race_page.h"
#include "race_view/race_view.h"
#include "test_support.h"
#include "univ_ekiden/relay.h"
#include "univ_meets/meets.h"
#include "univ_replay/last_race_univ.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

int grey() { return pack_color(200, 200, 200); }
int green() { return pack_color(0, 200, 0); }

bool text_at(const Frame& f, const char* cp932, int x, int y, int color = -1) {
  for (const Text& t : f.texts)
    if (t.text == cp932 && t.x == x && t.y == y && (color < 0 || static_cast<int>(t.color) == color)) return true;
  return false;
}
bool any_text_at_y(const Frame& f, int y) {
  for (const Text& t : f.texts)
    if (t.y == y) return true;
  return false;
}

void name_field(char (&f)[NAME_LEN], const char* s) {
  std::memset(f, 0, NAME_LEN);
  std::memcpy(f, s, strnlen(s, NAME_LEN - 1));
}

// An edition in the previous-edition tables: universities 0..teams-1 (all
// but `absent`) in race `kind` with flag `flag`, S stages of R rows each
// sloping 12.5 m a row. University u runs every row in 18 + 0.1 u s; its runner
// of stage s is record u * S + s, "走者uu-s", grade 1 + s % 4, packed (2).
// (Slopes of 12.5 m a row keep the altitudes exact.)
struct edition {
  int kind = URACE_EKIDEN10;
  int32_t univ_rec::*flag = &univ_rec::in_ekiden10;
  int teams = 10, stages = 3, rows = 20, absent = -1;
};

// A one-stage race of 211 rows (the qualifier, the student half, or the
// November qualifier without a course).
edition one_stage(int kind, int32_t univ_rec::*flag) {
  edition e;
  e.kind = kind;
  e.flag = flag;
  e.stages = 1;
  e.rows = 211;
  return e;
}

void edition_in_tables(const edition& e) {
  std::memset(last_univ_table, 0, sizeof last_univ_table);
  std::memset(last_senshu_univ_table, 0, sizeof last_senshu_univ_table);
  std::memset(last_course_rows, 0, sizeof last_course_rows);
  std::memset(last_course_elevation, 0, sizeof last_course_elevation);
  last_race_year = 2;
  last_race_stage_count = e.stages;
  last_race_weather = last_race_wind = 0;
  for (int s = 0; s < e.stages; ++s) {
    last_course_rows[s] = e.rows;
    for (int r = 0; r < e.rows; ++r) last_course_elevation[s][r] = 0.125;
  }
  char n[32];
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = last_univ_table[u];
    std::snprintf(n, sizeof n, "大学%02d", u);
    name_field(t.name, n);
    std::memcpy(univ_table[u].name, t.name, NAME_LEN);
    for (auto& h : t.race_place_history)
      for (int k = 0; k < HISTORY_EDITIONS; ++k) h.place[k] = NOT_RUN;
    if (u >= e.teams || u == e.absent) continue;
    if (e.flag) t.*e.flag = 1;
    for (int s = 0; s < e.stages; ++s)
      for (int r = 0; r < e.rows; ++r) t.row_times[s][r] = 18.0 + 0.1 * u;
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    for (int y = 0; y < 4; ++y) last_senshu_univ_table[i].race_history[e.kind].stage_or_entry[y] = NOT_RUN;
  for (int u = 0; u < e.teams; ++u) {
    if (u == e.absent) continue;
    for (int s = 0; s < e.stages; ++s) {
      senshu_univ_rec& x = last_senshu_univ_table[u * e.stages + s];
      std::snprintf(n, sizeof n, "走者%02d-%d", u, s);
      name_field(x.name, n);
      x.univ_id = u;
      x.grade = 1 + s % 4;
      x.race_history[e.kind].stage_or_entry[x.grade - 1] = s;
      for (int r = 0; r < e.rows; ++r) {
        x.stage_times[x.grade - 1][r] = 18.0 + 0.1 * u;
        x.pack_states[x.grade - 1][r] = 2;
      }
    }
  }
}

// The tables as the race writes its last.dat: `n` runner records (compact).
void write_edition(const char* relative, int n) {
  static int32_t head[2], weather[2];
  head[0] = last_race_year;
  head[1] = last_race_stage_count;
  weather[0] = last_race_weather;
  weather[1] = last_race_wind;
  const game_block b[] = {{head, 8},
                          {last_course_elevation, sizeof last_course_elevation},
                          {last_course_rows, sizeof last_course_rows},
                          {weather, 8},
                          {last_senshu_univ_table, sizeof(senshu_univ_rec) * n},
                          {last_univ_table, sizeof last_univ_table},
                          {&last_taikai_shin_flag, 4},
                          {last_kukan_shin_flags, sizeof last_kukan_shin_flags}};
  std::string dir(relative);
  game_make_dirs(dir.substr(0, dir.rfind('/')).c_str());
  ASSERT_TRUE(game_write_atomic(relative, b, sizeof b / sizeof b[0]));
}

class UnivLastRace : public ::testing::Test {
 protected:
  void SetUp() override {
    start_kit();
    dir = std::make_unique<qvtest::game_dir>("qv_univ_last");
    game_mode = MODE_RUNNING;
    game_flags[GF_COMPACT_LAST_DAT] = 1;
    game_flags[GF_RESULT_PAGE2] = 0;
    player_univ = 0;
    last_view_stage = last_view_row = last_view_mode = 0;
    last_view_span_from = 0;
    last_view_span_to = 1;
    last_view_univ = 0;
    yosen01_view_filter = yosen01_view_filter_univ = half03_view_filter = half03_view_filter_univ = 0;
  }
  void TearDown() override {
    dir.reset();
    kit_end();
    use(false);
  }
  static void start_kit() {
    use();
    reset();
    set_guard(20000, 0);
    record_frames(200);
    set_screen_mode(1024, 768, 16, 60);
    ASSERT_EQ(kit_start(), 0);
    font12 = CreateFontToHandle(nullptr, 12, -1);
    font16 = CreateFontToHandle(nullptr, 16, -1);
    font24 = CreateFontToHandle(nullptr, 24, -1);
    font40 = CreateFontToHandle(nullptr, 40, 3);
  }
  template <typename F>
  void run(F view) {
    view();
    while (steps_left() > 0 && pump_messages() == 0) {
    }
    EXPECT_FALSE(guard_tripped()) << guard_message() << "\nlast page:\n" << page().dump();
    EXPECT_EQ(steps_left(), 0u);
  }
  std::unique_ptr<qvtest::game_dir> dir;
};

TEST_F(UnivLastRace, RelayPageAtTheStartAndOneRowOn) {
  edition e;
  e.absent = 4;
  edition_in_tables(e);
  last_race_page_enter();
  ekiden10_last_race_draw();
  Frame f = page();
  EXPECT_TRUE(text_at(f, "2年10月駅伝", 0, 30, grey()));
  EXPECT_TRUE(text_at(f, " 1区  0.0km地点( 2.0km)   標高0m(+0.0)", 250, 30, grey()));
  EXPECT_TRUE(text_at(f, "VTR再生", 600, 0, green()));
  EXPECT_TRUE(text_at(f, "全体概要表示", 400, 0, green()));
  EXPECT_TRUE(text_at(f, "大学名をクリックで概要表示", 10, 719, grey()));
  // every key 0: id order, the absent university left out
  const int ids[9] = {0, 1, 2, 3, 5, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const int y = 200 + 48 * i;
    char place[16];
    std::snprintf(place, sizeof place, "%2d位", i + 1);
    EXPECT_TRUE(text_at(f, place, 40, y, grey()));
    EXPECT_TRUE(text_at(f, last_univ_table[ids[i]].name, 100, y, green()));
    EXPECT_TRUE(text_at(f, " 0時間00分00秒", 590, y, grey()));
    EXPECT_TRUE(text_at(f, ".000", 772, y, grey()));
    if (i > 0) {
      EXPECT_TRUE(text_at(f, "+0秒", 476, y, grey()));
    }
    EXPECT_EQ(last_view_row_univ[i], ids[i]);
  }
  EXPECT_EQ(last_view_row_univ[9], -1);
  EXPECT_FALSE(any_text_at_y(f, 200 + 48 * 9));
  EXPECT_FALSE(f.has("2集"));
  EXPECT_TRUE(text_at(f, "1頁目", 900, 170, grey()));

  // one row on: gaps of 59.85 s and 61 s, the pack tags of row 0
  last_univ_table[1].row_times[0][0] = 78.75;
  last_univ_table[2].row_times[0][0] = 139.75;
  last_view_row = 1;
  ekiden10_last_race_draw();
  f = page();
  EXPECT_TRUE(text_at(f, " 1区  0.1km地点( 2.0km)   標高12m(+12.5)", 250, 30, grey()));
  EXPECT_TRUE(text_at(f, last_univ_table[3].name, 100, 200 + 48 * 1));
  EXPECT_TRUE(text_at(f, last_univ_table[1].name, 100, 200 + 48 * 7));
  EXPECT_TRUE(text_at(f, "+59秒", 476, 200 + 48 * 7, grey()));
  EXPECT_TRUE(text_at(f, last_univ_table[2].name, 100, 200 + 48 * 8));
  EXPECT_TRUE(text_at(f, "+1分01秒", 476, 200 + 48 * 8, grey()));
  EXPECT_TRUE(text_at(f, "2集", 0, 204, grey()));
  EXPECT_TRUE(text_at(f, "走者00-0(1)", 270, 200, grey()));
  // a page past the participants: only its number
  last_view_page_team = 1;
  ekiden10_last_race_draw();
  f = page();
  EXPECT_TRUE(text_at(f, "2頁目", 900, 170, grey()));
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(any_text_at_y(f, 200 + 48 * i)) << i;
  EXPECT_EQ(last_view_row_univ[0], -1);

  // the runners of 2区 at its end, then between two points
  last_view_stage = 1;
  last_view_row = 20;
  last_view_mode = 1;
  last_race_page_enter();
  ekiden10_last_race_draw();
  f = page();
  EXPECT_TRUE(text_at(f, "走者00-1(2)", 112, 200, grey()));
  EXPECT_TRUE(text_at(f, "大学00", 306, 200, grey()));
  EXPECT_TRUE(text_at(f, "走者01-1(2)", 112, 248, grey()));
  EXPECT_FALSE(f.has("2集"));                          // no tags in the relay's runner list
  EXPECT_FALSE(f.has("表示大学設定"));
}

// The display point's corrections of a saved state, the one-university page
// and a chosen university out of range included.
TEST_F(UnivLastRace, SavedPageStateIsMadeValid) {
  edition e = one_stage(URACE_YOSEN01, &univ_rec::in_yosen01);
  edition_in_tables(e);
  last_view_stage = 3;
  last_view_row = 500;
  last_view_mode = 9;
  last_view_page_team = 7;
  last_view_page_runner = 200;
  last_view_span_from = 30;
  last_view_span_to = 10;
  last_view_univ = 200;
  yosen01_view_filter = 1;
  yosen01_view_filter_univ = 77;
  for (int p = 0; p < 160; ++p) last_view_page_first[p] = last_view_page_last[p] = 5000;
  last_race_page_enter();
  EXPECT_EQ(last_view_stage, 0);
  EXPECT_EQ(last_view_row, 0);
  EXPECT_EQ(last_view_mode, 0);
  EXPECT_EQ(last_view_page_team + last_view_page_runner + last_view_page_span, 0);
  EXPECT_EQ(last_view_span_from, 0);
  EXPECT_EQ(last_view_span_to, 1);
  EXPECT_EQ(last_view_univ, 0);
  last_view_mode = 1;
  last_view_univ = 0;
  yosen01_last_race_draw();  // university 77: every university listed
  const Frame f = page();
  EXPECT_TRUE(text_at(f, "走者00-0(1)", 112, 200));
  EXPECT_TRUE(text_at(f, "走者09-0(1)", 112, 200 + 48 * 9));
}

// The New-Year qualifier's list of one university: pages of ten, the rest
// empty; a university without runners; the choice page.
TEST_F(UnivLastRace, OneUniversityListOfTheQualifier) {
  edition e = one_stage(URACE_YOSEN01, &univ_rec::in_yosen01);
  e.teams = 20;
  edition_in_tables(e);
  // university 3 gets twelve runners of the race: records 100.. run as well
  for (int j = 0; j < 11; ++j) {
    senshu_univ_rec& x = last_senshu_univ_table[100 + j];
    std::snprintf(x.name, NAME_LEN, "控え%02d", j);
    x.univ_id = 3;
    x.grade = 2;
    x.race_history[URACE_YOSEN01].stage_or_entry[1] = 0;
    for (int r = 0; r < 211; ++r) x.stage_times[1][r] = 30.0 + j;
  }
  last_view_mode = 1;
  last_view_row = 10;
  yosen01_view_filter = 1;
  yosen01_view_filter_univ = 3;
  struct page_case {
    int page, rows;
  } cases[] = {{0, 10}, {1, 2}, {2, 0}, {159, 0}};
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.page);
    last_view_univ = c.page;
    yosen01_last_race_draw();
    const Frame f = page();
    char number[16];
    std::snprintf(number, sizeof number, "%d頁目", c.page + 1);
    EXPECT_TRUE(text_at(f, number, 900, 170));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(any_text_at_y(f, 200 + 48 * i), i < c.rows) << i;
    if (c.page == 0) {
      EXPECT_TRUE(text_at(f, " 4位", 40, 200));  // his place in the whole list
      EXPECT_TRUE(text_at(f, "走者03-0(1)", 112, 200));
      EXPECT_TRUE(text_at(f, "2集", 0, 204));
      EXPECT_TRUE(text_at(f, "21位", 40, 248));  // behind the twenty first runners
      EXPECT_TRUE(text_at(f, "控え00(2)", 112, 248));
      EXPECT_TRUE(text_at(f, "表示大学設定", 310, 170, green()));
    }
  }
  // a university without runners: empty pages
  yosen01_view_filter_univ = 30;
  last_view_univ = 0;
  yosen01_last_race_draw();
  EXPECT_FALSE(any_text_at_y(page(), 200));
  // mode 0: universities without a runner column, names not links
  last_view_mode = 0;
  yosen01_last_race_draw();
  const Frame f = page();
  EXPECT_TRUE(text_at(f, "大学00", 100, 200, grey()));
  EXPECT_TRUE(text_at(f, "+0秒", 440, 248, grey()));  // the gap column without a runner column
  EXPECT_FALSE(f.has("走者00-0(1)"));
  EXPECT_FALSE(f.has("VTR再生"));
  EXPECT_FALSE(f.has("大学名をクリックで概要表示"));
  EXPECT_TRUE(text_at(f, "3年正月の予選", 0, 30));
}

TEST_F(UnivLastRace, StudentHalfEnteredInModeZeroShowsNoList) {
  edition e = one_stage(URACE_HALF03, nullptr);
  edition_in_tables(e);
  last_view_mode = 0;
  half03_last_race_draw();
  const Frame f = page();
  EXPECT_TRUE(text_at(f, "2年学生ハーフ", 0, 30));
  EXPECT_TRUE(text_at(f, "個人順表示", 110, 170, green()));
  EXPECT_TRUE(text_at(f, "定点間個人", 210, 170, green()));
  EXPECT_FALSE(f.has("大学順表示"));
  EXPECT_FALSE(f.has("1頁目"));
  EXPECT_FALSE(any_text_at_y(f, 200));
}

// The November qualifier: page 0 the universities by their place of the
// edition, page 1 the runners of the current university with ※PB from the file.
TEST_F(UnivLastRace, NovemberQualifierResultScreen) {
  edition e;
  e.kind = URACE_YOSEN11;
  e.flag = nullptr;
  e.teams = 0;
  edition_in_tables(e);
  last_race_stage_count = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    race_place_history_entry& h = last_univ_table[u].race_place_history[URACE_YOSEN11];
    h.place[0] = u < 8 ? NOT_RUN : u - 8;  // universities 0..7 seeded
    h.total[0] = 7200 + 60 * u + 0.5;
  }
  // university 9: 24 runners, every second one a best of the qualifier's day
  // (15 June of the edition's year), the others of 25 June, 15 May or a year before
  const int32_t other_days[3][3] = {{2, 6, 25}, {2, 5, 15}, {1, 6, 15}};
  for (int j = 0; j < 24; ++j) {
    senshu_univ_rec& x = last_senshu_univ_table[j];
    std::snprintf(x.name, NAME_LEN, "選手%02d", j);
    x.univ_id = 9;
    x.grade = 1;
    x.race_history[URACE_YOSEN11].stage_or_entry[0] = 0;
    x.race_history[URACE_YOSEN11].place[0] = 2 * j;
    x.race_history[URACE_YOSEN11].time[0] = 1800 + j;
    const int32_t pb_day[3] = {last_race_year, 6, 15};
    std::memcpy(x.record_dates[1], j % 2 ? other_days[j / 2 % 3] : pb_day, sizeof pb_day);
  }
  game_flags[GF_RESULT_PAGE2] = 0;
  yosen11_last_race_draw();
  Frame f = page();
  EXPECT_TRUE(text_at(f, "2年11月駅伝予選", 0, 30));
  EXPECT_TRUE(text_at(f, " 1位", 250, 80));
  EXPECT_TRUE(text_at(f, "大学08", 300, 80));
  EXPECT_TRUE(text_at(f, "2時間08分00秒", 420, 80));
  for (int j = 0; j < 32; ++j) EXPECT_EQ(text_at(f, "通過", 200, 80 + 20 * j), j < 7) << j;
  EXPECT_FALSE(f.has("大学07"));
  player_univ = 9;
  game_flags[GF_RESULT_PAGE2] = 1;
  yosen11_last_race_draw();
  f = page();
  EXPECT_TRUE(text_at(f, "あなたの大学　大学09の選手の結果", 100, 50));
  EXPECT_TRUE(text_at(f, "   1位", 0, 80));
  EXPECT_TRUE(text_at(f, "選手00(1)", 70, 80));
  EXPECT_TRUE(text_at(f, "30分00秒", 200, 80));
  for (int j = 0; j < 6; ++j) EXPECT_EQ(text_at(f, "※PB", 280, 80 + 24 * j), j % 2 == 0) << j;
  EXPECT_TRUE(text_at(f, "選手20(1)", 580, 80));  // the 21st heads the second column
}

// As a player uses them: from the menu's call, with the file on disk.
TEST_F(UnivLastRace, RelayReviewFromTheFileWithItsLinksAndBack) {
  edition e;
  e.teams = 20;
  e.kind = URACE_EKIDEN01;
  e.flag = &univ_rec::in_ekiden01;
  edition_in_tables(e);
  write_edition("data/kako/ekiden01/last.dat", 200);
  std::memset(last_univ_table, 0, sizeof last_univ_table);
  std::memset(rank_transition_table, 0x55, sizeof rank_transition_table);
  replay_prepared = 0;
  wait_text("大学名をクリックで概要表示");
  for (int i = 0; i < 5; ++i) {
    key(DIK_DOWN);
    wait_pumps(20);
  }
  wait_text("4頁目");
  key_down(DIK_LSHIFT);
  key(DIK_RIGHT);
  wait_pumps(3);
  key_up(DIK_LSHIFT);
  wait_text(" 1区  1.0km地点( 2.0km)   標高125m(+12.5)");
  click(212, 175);  // 定点間個人
  wait_text("表示定点変更");
  click(320, 175);
  wait_text("始点を100m単位で入力してください（例:10.7km地点なら107）");
  key(DIK_ESCAPE);
  wait_text(" 1区  0.0km地点～ 0.1km地点 距離0.1km");
  click(605, 5);  // VTR再生: the replay, Enter leaves it
  wait_text("戻る　　　　＞＞");
  key(DIK_RETURN);
  wait_text("表示定点変更");
  click(805, 35);  // コース紹介
  wait_text("全3区間　合計6.0km");
  click(10, 24);
  wait_text("表示定点変更");
  click(220, 5);  // 戻る
  run([] { ekiden01_last_race(); });
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(replay_prepared, 0);
  EXPECT_EQ(last_view_page_team, 3);
  EXPECT_FALSE(saw_text("5頁目"));
  // the rank table of the edition: university 19 last after the first row
  EXPECT_EQ(rank_transition_table[19 * MAX_STAGES * MAX_ROWS], 19);
  EXPECT_EQ(rank_transition_table[25 * MAX_STAGES * MAX_ROWS], 25);  // not in the race
  EXPECT_EQ(rank_transition_table[2 * MAX_STAGES * MAX_ROWS + 2 * MAX_ROWS + 19], 2);
}

// Shift and Ctrl held with → move 1 km and then 10 km in the same pass.
TEST_F(UnivLastRace, ShiftAndCtrlTogetherMoveTwiceInOnePass) {
  edition e;
  e.rows = 200;
  edition_in_tables(e);
  write_edition("data/kako/ekiden10/last.dat", 60);
  wait_text("大学名をクリックで概要表示");
  key_down(DIK_LSHIFT);
  key_down(DIK_LCONTROL);
  key(DIK_RIGHT);
  wait_pumps(3);
  key_up(DIK_LCONTROL);
  key_up(DIK_LSHIFT);
  wait_text(" 1区 11.0km地点(20.0km)   標高1375m(+12.5)");
  click(220, 5);
  run([] { ekiden10_last_race(); });
  EXPECT_EQ(last_view_row, 110);
}

TEST_F(UnivLastRace, QualifierBackKeepsTheReplayAndTheChoiceIsStored) {
  edition e = one_stage(URACE_YOSEN01, &univ_rec::in_yosen01);
  edition_in_tables(e);
  write_edition("data/kako/yosen01/last.dat", 360);
  replay_prepared = 1;
  last_view_mode = 1;
  wait_text("表示大学設定");
  click(320, 175);
  wait_text("表示する大学を選択してください");
  click(410, 100 + 20 * 2 + 4);  // 大学02
  wait_text("走者02-0(1)");
  click(805, 35);
  wait_text("およそハーフマラソンの距離(21.1km)を走り、各チーム上位10名の合計タイムで競います(ハーフの記録として残ります)");
  click(10, 24);
  wait_text("表示大学設定");
  click(220, 5);
  run([] { yosen01_last_race(); });
  EXPECT_EQ(replay_prepared, 1);
  EXPECT_EQ(yosen01_view_filter, 1);
  EXPECT_EQ(yosen01_view_filter_univ, 2);
}

TEST_F(UnivLastRace, NovemberQualifierBackClearsTheReplay) {
  edition e = one_stage(URACE_YOSEN11, nullptr);
  edition_in_tables(e);
  last_race_stage_count = 0;
  write_edition("data/kako/yosen11/last.dat", 256);
  replay_prepared = 1;
  wait_text("11月駅伝予選結果表示（上位7校通過）");
  key(DIK_DOWN);
  wait_text("あなたの大学　大学00の選手の結果");
  key(DIK_DOWN);
  wait_text("11月駅伝予選結果表示（上位7校通過）");
  click(220, 5);
  run([] { yosen11_last_race(); });
  EXPECT_EQ(replay_prepared, 0);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 0);
}

// A missing or damaged file: its text, a key, and back to the caller with the
// tables as they were; a closed window ends every page.
TEST_F(UnivLastRace, MissingOrDamagedFileAndClosedWindow) {
  edition e;
  edition_in_tables(e);
  last_race_year = 7;
  wait_text("data/kako/ekiden10/last.datの読み込みに失敗");
  key(DIK_SPACE);
  run([] { ekiden10_last_race(); });
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(last_race_year, 7);
  game_make_dirs("data/kako/half03");
  qvtest::write_file(game_path("data/kako/half03/last.dat"), std::string(1000, '\x01'));
  wait_text("data/kako/half03/last.datの読み込みに失敗");
  key(DIK_SPACE);
  run([] { half03_last_race(); });
  EXPECT_EQ(last_race_year, 7);

  write_edition("data/kako/ekiden10/last.dat", 60);
  void (*const pages[])() = {ekiden10_last_race, yosen11_last_race};
  for (auto open : pages) {
    kit_end();
    start_kit();
    game_mode = MODE_RUNNING;
    if (open == yosen11_last_race) write_edition("data/kako/yosen11/last.dat", 256);
    wait_pumps(5);
    close_window();
    run(open);
    EXPECT_NE(game_mode, MODE_RUNNING);
  }
}

// The edition's course while the course of the coming race differs.
TEST_F(UnivLastRace, CoursePageOfTheEditionNotOfTheCurrentCourse) {
  edition e;
  e.stages = 6;
  edition_in_tables(e);
  race_stage_count = 10;
  for (int s = 0; s < 10; ++s) course_rows[s] = 200;
  course_info_last_ekiden_draw();
  EXPECT_TRUE(page().has("全6区間　合計12.0km"));
  course_info_last_half03_draw();
  EXPECT_TRUE(page().has("全6区間　合計12.0km"));
  EXPECT_TRUE(page().has("学生ハーフマラソン大会です。およそハーフマラソンの距離(21.1km)を走ります(ハーフの記録として残ります)"));
}

}  // namespace
