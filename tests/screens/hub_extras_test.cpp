// The previous-races menu, the rankings of the news page and the sandbox
// ability editors.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "frame/settings.h"
#include "kit/gamefs.h"
#include "screens/hub_extras.h"
#include "screens/news.h"
#include "screens/runner_screen.h"
#include "screens_fixture.h"
#include "season/runner_creation.h"
#include "season/school_year.h"
#include "univ_ekiden/relay.h"
#include "world/game_state.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

// The tests tell an open, clickable entry from a closed one only by these two colours. Open
// entries are green and closed ones grey.
int green() { return pack_color(0, 200, 0); }
int grey() { return pack_color(200, 200, 200); }

// Turns fall on days 5, 15 and 25, and the tests build every date from these three day values.
void set_date(int y, int m, int d) {
  game_year = y;
  game_month = m;
  game_day = d;
}

// Gives each prefecture and region a fixed name, such as 県00 or 地区10, so the picker tests can find
// an entry by its text. The %02d keeps the numbers two digits wide.
void name_areas() {
  char name[16];
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    std::snprintf(name, sizeof name, "県%02d", p);
    copy_name(todoufuken_table[p].name, name);
  }
  for (int r = 0; r < TIKU_COUNT; ++r) {
    std::snprintf(name, sizeof name, "地区%02d", r);
    copy_name(tiku_table[r].name, name);
  }
}

// Texts in the frame at (x, y), exact.
const Text* text_at(const Frame& f, const char* cp932, int x, int y) {
  // Both the bytes and the position must match exactly. With no match the result is nullptr, so a
  // caller that reads ->color needs the text to be there.
  for (const Text& t : f.texts)
    if (t.text == cp932 && t.x == x && t.y == y) return &t;
  return nullptr;
}

// Writes a one-byte file. The file exists, but the loader refuses it: the prefecture-picker test
// expects the read-failure message for it.
void write_file(const std::string& host_path) {
  std::ofstream out(host_path, std::ios::binary);
  out << "x";
}

}  // namespace

// ==== previous-races menu =============================================================

using LastRaceMenu = ScreensTest;

// Each entry is checked in the turn before its first edition (closed), on that turn, a month later
// and in year 3 (open). A plain TEST has no fixture to reset the date, so the test saves the date
// and puts it back.
TEST(LastRaceMenuDates, EntriesOpenFromTheTurnOfTheirFirstEdition) {
  // Entry index in page order and the first turn it is available.
  struct first_turn {
    int index, y, m, d;
  };
  // The rows are not in date order. The earliest turn is year 1, June 25 (index 2), and the latest
  // is year 2, March 25 (index 9).
  const first_turn firsts[] = {
      {0, 2, 3, 15}, {1, 1, 10, 15}, {2, 1, 6, 25}, {3, 1, 11, 15}, {4, 1, 10, 25},
      {5, 2, 1, 15}, {6, 1, 11, 5},  {7, 1, 12, 5}, {8, 2, 1, 5},   {9, 2, 3, 25},
  };
  const int32_t saved[3] = {game_year, game_month, game_day};
  for (const first_turn& f : firsts) {
    // The turn before is closed, the turn itself and every later one open.
    int py = f.y, pm = f.m, pd = f.d - 10;
    if (pd < 5) {
      pd = 25;
      if (--pm < 1) {
        pm = 12;
        --py;
      }
    }
    set_date(py, pm, pd);
    EXPECT_FALSE(last_race_entry_available(f.index)) << f.index << " before";
    set_date(f.y, f.m, f.d);
    EXPECT_TRUE(last_race_entry_available(f.index)) << f.index << " on";
    // The month is clamped at 12. For {7,1,12,5} the "after" date is therefore 1/12/5, the first
    // turn itself.
    set_date(f.y, f.m + 1 > 12 ? 12 : f.m + 1, 5);
    EXPECT_TRUE(last_race_entry_available(f.index)) << f.index << " after";
    set_date(3, 1, 5);
    EXPECT_TRUE(last_race_entry_available(f.index)) << f.index << " year 3";
  }
  // June 15 of year 1 comes before the earliest first turn (1/6/25), so all ten entries are
  // closed. Indices -1 and 10 lie outside the table and are closed too.
  set_date(1, 6, 15);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(last_race_entry_available(i)) << i;
  EXPECT_FALSE(last_race_entry_available(10));
  EXPECT_FALSE(last_race_entry_available(-1));
  set_date(saved[0], saved[1], saved[2]);
}

TEST_F(LastRaceMenu, PageShowsDateWeatherEntriesAndTopBar) {
  set_date(1, 10, 25);
  weather_class = 7;  // outside 0..4
  wind_class = 3;
  last_race_menu_draw();
  const Frame f = page();
  // Day 25 is drawn as 下旬 after the year and month.
  EXPECT_NE(text_at(f, "1年10月下旬", 0, 30), nullptr) << f.dump();
  // Even with weather_class outside 0..4, the page still draws a weather word at x=128.
  EXPECT_NE(text_at(f, "適温", 128, 30), nullptr);
  EXPECT_NE(text_at(f, "強風", 180, 30), nullptr);
  ASSERT_NE(text_at(f, "前回大会", 210, 0), nullptr);
  EXPECT_EQ(text_at(f, "前回大会", 210, 0)->color, grey());
  EXPECT_EQ(text_at(f, "MENU", 0, 0)->color, green());
  struct shown {
    const char* text;
    int y;
    bool open;
  };
  // On 1/10/25 only indices 1 (first opens 1/10/15), 2 (1/6/25) and 4 (1/10/25) have opened, so
  // only these are green. The y values are the page order: 80, then 170 to 290 in steps of 30,
  // then 350 to 440.
  const shown entries[] = {
      {"前回学生ハーフ", 80, false},         {"前回10月駅伝", 170, true},         {"前回11月駅伝予選", 200, true},
      {"前回11月駅伝", 230, false},          {"前回正月駅伝予選", 260, true},     {"前回正月駅伝", 290, false},
      {"前回高校駅伝都道府県予選", 350, false}, {"前回高校駅伝地区大会", 380, false}, {"前回全国高校駅伝", 410, false},
      {"前回春の高校居間駅伝", 440, false},
  };
  for (const shown& e : entries) {
    const Text* t = text_at(f, e.text, 400, e.y);
    ASSERT_NE(t, nullptr) << utf8(e.text);
    EXPECT_EQ(t->color, e.open ? green() : grey()) << utf8(e.text);
  }
  // The three chronicle links at x=800 are green whatever the date.
  EXPECT_EQ(text_at(f, "大学駅伝年表", 800, 170)->color, green());
  EXPECT_EQ(text_at(f, "高校駅伝年表", 800, 410)->color, green());
  EXPECT_EQ(text_at(f, "大学対校戦年表", 800, 600)->color, green());
}

TEST_F(LastRaceMenu, ClosedEntryIgnoresClicksChroniclesAlwaysOpen) {
  set_date(1, 6, 15);
  // The steps below form a script that run_screen plays afterwards. The assertions that follow
  // check what happened during that run.
  wait_pumps(3);
  // On 1/6/15 this entry is closed. A click on it must open no viewer and report no load failure.
  click(450, 205);  // 前回11月駅伝予選, not yet run
  wait_pumps(5);
  click(850, 175);  // 大学駅伝年表: no chronicle yet
  // A chronicle opens even with no data. It reports the missing data, and a key returns to the
  // menu.
  wait_text("データが見つかりません。Hit Any Key");
  key(DIK_SPACE);
  wait_text("前回11月駅伝予選");
  click(810, 5);  // ニュース
  run_screen(last_race_menu);
  EXPECT_FALSE(saw_text("の読み込みに失敗"));
  EXPECT_FALSE(saw_text("11月駅伝予選結果表示（上位7校通過）"));
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

TEST_F(LastRaceMenu, OpenEntryRunsItsViewerAndComesBack) {
  // On 1/11/5 both 前回10月駅伝 (opened 1/10/15) and 前回正月駅伝予選 (opened 1/10/25) are open.
  set_date(1, 11, 5);
  game_make_dirs("data/kako/ekiden10");
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  // These settings keep the file that write_last_dat produces small enough for the loader to
  // accept. The compact flag also chooses the size that last_dat_size gives.
  race_stage_count = 1;  // a file the loader takes: one stage of one row
  course_rows[0] = 1;
  weather_class = wind_class = 0;
  ASSERT_TRUE(write_last_dat(relay_ekiden10));
  wait_pumps(3);
  click_text("前回10月駅伝");
  // The viewer heading names the edition by year and month.
  wait_text("1年10月駅伝");
  click(220, 5);  // " 戻る "
  wait_text("前回正月駅伝予選");
  // A missing previous-edition file is reported and the game goes on.
  click_text("前回正月駅伝予選");
  wait_text("data/kako/yosen01/last.datの読み込みに失敗");
  key(DIK_SPACE);
  wait_pumps(20);
  // The 記録画面 label leaves the menu for the records screen, and the game mode stays running.
  click(290 + 10, 5);  // 記録画面
  run_screen(last_race_menu);
  const Frame* fail = last_frame_with("data/kako/yosen01/last.datの読み込みに失敗");
  ASSERT_NE(fail, nullptr);
  // The failure message is drawn at (100, 100).
  EXPECT_EQ(fail->find("data/kako/yosen01/last.datの読み込みに失敗")->x, 100);
  EXPECT_EQ(fail->find("data/kako/yosen01/last.datの読み込みに失敗")->y, 100);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_RECORDS);
}

TEST_F(LastRaceMenu, MissingOrDamagedPreviousEditionIsNamedAndTheMenuComesBack) {
  // A missing file, then one of the right size with a stage count of 99: the
  // file is named once, the menu comes back with the game still running and
  // the previous-edition tables as they were.
  set_date(2, 1, 15);
  game_make_dirs("data/kako/ekiden01");
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    if (damaged) {
      // The damaged file has the size the loader expects: last_dat_size of 200 when
      // GF_COMPACT_LAST_DAT is 1, and of 1600 otherwise. Only the first two int32 values are set,
      // and the rest of the file is zero.
      std::string bytes(static_cast<size_t>(last_dat_size(game_flags[GF_COMPACT_LAST_DAT] == 1 ? 200 : 1600)), '\0');
      const int32_t head[2] = {1, 99};
      std::memcpy(bytes.data(), head, sizeof head);
      std::ofstream(folder->file("data/kako/ekiden01/last.dat"), std::ios::binary) << bytes;
    }
    // These sentinel values show whether a failed load leaves the tables as they were. Both are
    // checked again after the run.
    last_race_year = 1234;
    last_race_stage_count = 7;
    fresh_window();
    wait_pumps(3);
    click_text("前回正月駅伝");
    wait_text("data/kako/ekiden01/last.datの読み込みに失敗");
    key(DIK_SPACE);
    wait_pumps(3);
    wait_text("前回正月駅伝予選");  // the menu again
    int32_t mode_then = -1;
    // call runs at this point in the script. It records the mode while the menu is back, before
    // the ニュース click leaves.
    call([&] { mode_then = game_mode; });
    wait_pumps(3);
    click(810, 5);  // ニュース
    run_screen(last_race_menu);
    EXPECT_EQ(mode_then, MODE_RUNNING);
    EXPECT_EQ(game_screen, SCREEN_NEWS);
    EXPECT_EQ(game_mode, MODE_RUNNING);
    EXPECT_EQ(last_race_year, 1234);
    EXPECT_EQ(last_race_stage_count, 7);
    // The viewer's heading never appears, so a refused file never reaches the viewer.
    EXPECT_FALSE(saw_text("大学名をクリックで概要表示"));
    const Frame* after = last_frame_with("前回正月駅伝予選");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(text_at(*after, "前回大会", 210, 0), nullptr);
  }
}

TEST_F(LastRaceMenu, PrefecturePickerLaysOutTwoColumnsAndOpensTheChosenOne) {
  // Year 3 comes after every first turn, so every entry is open.
  set_date(3, 4, 5);
  name_areas();
  game_make_dirs("data/kako/yosenkoukou");
  write_file(folder->file("data/kako/yosenkoukou/last25.dat"));
  wait_pumps(3);
  click_text("前回高校駅伝都道府県予選");
  wait_text("表示したい都道府県名をクリックしてください");
  // The first column holds prefectures 0 to 24 from y=30 in steps of 25, with 24 at 630. The
  // second column starts with 25 at x=400, y=30, and 46 falls at 30+21*25=555.
  click(410, 35);  // prefecture 25: first of the second column
  wait_text("data/kako/yosenkoukou/last25.datの読み込みに失敗");  // the chosen prefecture's file, refused
  key(DIK_SPACE);
  wait_pumps(20);
  click_text("前回高校駅伝地区大会");
  wait_text("表示したい地区大会名をクリックしてください");
  // Regions use the same 25-pixel step. Region 10 sits at y=30+10*25=280, and the click lands 5
  // pixels inside it.
  click(210, 30 + 25 * 10 + 5);  // region 10: no file
  wait_text("data/kako/tikutaikai/last10.datの読み込みに失敗");
  key(DIK_SPACE);
  wait_pumps(20);
  run_screen(last_race_menu);
  const Frame* picker = last_frame_with("表示したい都道府県名をクリックしてください");
  ASSERT_NE(picker, nullptr);
  EXPECT_NE(text_at(*picker, "県00", 200, 30), nullptr);
  EXPECT_NE(text_at(*picker, "県24", 200, 630), nullptr);
  EXPECT_NE(text_at(*picker, "県25", 400, 30), nullptr);
  ASSERT_NE(text_at(*picker, "県46", 400, 555), nullptr);
  EXPECT_EQ(text_at(*picker, "県46", 400, 555)->color, green());
  const Frame* regions = last_frame_with("表示したい地区大会名をクリックしてください");
  ASSERT_NE(regions, nullptr);
  EXPECT_NE(text_at(*regions, "地区10", 200, 280), nullptr);
}

TEST_F(LastRaceMenu, FromTheRecruitingEventOnlyTheReturnLabelLeaves) {
  // With scouting_return set, the top-left label changes to the return label. Enter does nothing,
  // and leaving through the label does not change game_screen. The flag is cleared before the
  // assertions so later tests start without it.
  scouting_return = 1;
  set_date(2, 3, 25);
  wait_pumps(3);
  key(DIK_RETURN);  // no 進む here
  wait_pumps(5);
  click(10, 5);  // the return label sits where MENU would be
  run_screen(last_race_menu);
  scouting_return = 0;
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_NEWS);  // untouched
  const Frame* f = last_frame_with("選手獲得画面に戻る");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(text_at(*f, "選手獲得画面に戻る", 0, 0), nullptr);
  EXPECT_FALSE(f->has("MENU"));
  EXPECT_FALSE(f->has("進む(ENTER)＞＞"));
}

TEST_F(LastRaceMenu, AdvanceAndRunnerScreenExits) {
  struct exit_case {
    int32_t entry_open;
    int x;          // a top-bar label, or -1 for the Enter key
    int32_t screen;
    int32_t mode;
  };
  // 進む (x=900) and Enter both go to turn processing, but only while entry_screen_open is set.
  // Otherwise 進む returns to the news in running mode. The labels at x=10 and x=140 go to the menu
  // and the school screen.
  const exit_case cases[] = {
      {1, 900, SCREEN_LAST_RACE, MODE_PROCESS_TURN},  // 進む during an entry phase
      {0, 900, SCREEN_NEWS, MODE_RUNNING},
      {1, -1, SCREEN_LAST_RACE, MODE_PROCESS_TURN},   // Enter acts as 進む
      {0, 10, SCREEN_MENU, MODE_RUNNING},
      {0, 140, SCREEN_SCHOOL, MODE_RUNNING},
  };
  for (const exit_case& c : cases) {
    fresh_window();
    game_screen = SCREEN_LAST_RACE;
    entry_screen_open = c.entry_open;
    wait_pumps(3);
    if (c.x < 0) key(DIK_RETURN);
    else click(c.x, 5);
    run_screen(last_race_menu);
    EXPECT_EQ(game_screen, c.screen) << c.x;
    EXPECT_EQ(game_mode, c.mode) << c.x;
  }
  entry_screen_open = 0;
  // 選手画面 shows the schools of the runners the runner screen shows.
  fresh_window();
  // The 選手画面 label at x=60 copies the schools of the runners shown on the runner screen into
  // shown_univ and shown_koukou.
  shown_senshu_univ = 7;    // university 7
  shown_senshu_koukou = 1745;  // school 4
  shown_univ = 0;
  shown_koukou = 0;
  wait_pumps(3);
  click(60, 5);
  run_screen(last_race_menu);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(shown_univ, 7);
  EXPECT_EQ(shown_koukou, 4);
}

TEST_F(LastRaceMenu, MainLoopRunsTheMenuOnScreenFour) {
  // Setting game_screen alone is enough for run_main to open the menu. Leaving through ニュース ends
  // on the news screen.
  game_screen = SCREEN_LAST_RACE;
  wait_text("前回学生ハーフ");
  click(820, 5);  // ニュース
  wait_pumps(5);
  run_main();
  EXPECT_TRUE(saw_text("大学対校戦年表"));
  EXPECT_EQ(game_screen, SCREEN_NEWS);
}

// ==== rankings in the news =============================================================

using NewsRankings = ScreensTest;

TEST_F(NewsRankings, NewEntrantsRankByEntranceTimeTiesByLowerId) {
  set_date(1, 4, 5);
  // University runners 1200..1599 are in year 1 in the season world.
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) senshu_univ_table[id].entrance_5000 = 900 + id % 100;
  // Id 40 has the fastest time of all, but it is not a year-1 runner, so it must not appear.
  senshu_univ_table[40].entrance_5000 = 700;  // a 4th-year: never a new entrant
  senshu_univ_table[1300].entrance_5000 = 800;
  // 800 s is drawn as 13分20秒. Ids 1260 and 1300 tie on it, and the lower id ranks first. Id 1201,
  // at 810 s, comes third.
  senshu_univ_table[1260].entrance_5000 = 800;  // same time, lower id: first
  senshu_univ_table[1201].entrance_5000 = 810;  // university 1
  senshu_univ_koukou_era_table[1260].koukou_id = 5;
  senshu_univ_koukou_era_table[1300].koukou_id = -1;
  senshu_univ_koukou_era_table[1201].koukou_id = 6;
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) senshu_koukou_table[id].entrance_1500 = 300.0 + id % 50;
  // 250.7 s and 250.2 s both show as 4分10秒. Id 17413 ranks first, either by its full time or by
  // its lower id.
  senshu_koukou_table[17410 + 9].entrance_1500 = 250.7;  // school 9
  senshu_koukou_table[17410 + 3].entrance_1500 = 250.2;  // school 3, ties on the shown seconds
  senshu_koukou_table[5].entrance_1500 = 200.0;          // a 3rd-year
  game_flags[GF_RESULT_PAGE2] = 0;
  ASSERT_TRUE(news_screen_draw());
  Frame f = page();
  EXPECT_NE(text_at(f, "大学新入生5000ｍランキング", 600, 60), nullptr) << f.dump();
  // Rows are 24 pixels apart: 100, 124, 148, and so on. The tenth place lands at 100+9*24=316, so
  // ten rows are shown.
  EXPECT_NE(text_at(f, " 1位", 480, 100), nullptr);
  EXPECT_NE(text_at(f, "13分20秒", 530, 100), nullptr);
  EXPECT_NE(text_at(f, "走者1260", 630, 100), nullptr);
  // Each university row shows the high school the runner came from and his university. A koukou_id
  // of -1 shows 出身高校不明 instead.
  EXPECT_NE(text_at(f, "南北0005→東西20", 780, 100), nullptr);
  EXPECT_NE(text_at(f, "走者1300", 630, 124), nullptr);
  EXPECT_NE(text_at(f, "出身高校不明→東西20", 780, 124), nullptr);
  EXPECT_NE(text_at(f, "走者1201", 630, 148), nullptr);
  EXPECT_NE(text_at(f, "10位", 480, 316), nullptr);
  EXPECT_FALSE(f.has("走者0040"));
  EXPECT_NE(text_at(f, "高校新入生1500ｍランキング", 50, 60), nullptr);
  EXPECT_NE(text_at(f, " 4分10秒", 60, 100), nullptr);
  EXPECT_NE(text_at(f, "生徒17413", 160, 100), nullptr);
  EXPECT_NE(text_at(f, "南北0003", 310, 100), nullptr);
  EXPECT_NE(text_at(f, "生徒17419", 160, 124), nullptr);
  EXPECT_FALSE(f.has("生徒00005"));
  EXPECT_NE(text_at(f, "今年も楽しみな新入生が入ってきました。", 400, 600), nullptr);
  EXPECT_NE(text_at(f, "↑↓で全体表示とあなたの学校の結果表示を切替", 100, 650), nullptr);
  bool divider = false;
  // The two rankings are separated by a filled grey bar at x 464 to 465, from y 60 to 330.
  for (const Rect& r : f.rects)
    divider |= r.x1 == 464 && r.y1 == 60 && r.x2 == 465 && r.y2 == 330 && r.color == pack_color(100, 100, 100) && r.fill;
  EXPECT_TRUE(divider);

  // Page 1: the player's own new entrants, in the same order, without places.
  player_univ = 20;
  player_koukou = 3;
  // With GF_RESULT_PAGE2 set, each side lists only the player's own school, in the same order,
  // with no places. Ids 1201 (university 1) and 17419 (school 9) disappear.
  game_flags[GF_RESULT_PAGE2] = 1;
  ASSERT_TRUE(news_screen_draw());
  f = page();
  EXPECT_NE(text_at(f, "東西20大学新入生", 600, 60), nullptr) << f.dump();
  EXPECT_NE(text_at(f, "走者1260", 630, 100), nullptr);
  EXPECT_NE(text_at(f, "南北0005", 780, 100), nullptr);
  EXPECT_NE(text_at(f, "走者1300", 630, 124), nullptr);
  EXPECT_NE(text_at(f, "出身高校不明", 780, 124), nullptr);
  EXPECT_FALSE(f.has("走者1201"));
  EXPECT_FALSE(f.has(" 1位"));
  EXPECT_NE(text_at(f, "南北0003高校新入生", 50, 60), nullptr);
  EXPECT_NE(text_at(f, "生徒17413", 160, 100), nullptr);
  EXPECT_FALSE(f.has("生徒17419"));

  // A university without new entrants shows its heading only.
  for (int id = 1220; id < SENSHU_UNIV_COUNT; id += 40) senshu_univ_table[id].grade = 0;
  ASSERT_TRUE(news_screen_draw());
  f = page();
  EXPECT_NE(text_at(f, "東西20大学新入生", 600, 60), nullptr);
  for (const Text& t : f.texts) EXPECT_FALSE(t.x == 630 && t.y >= 100 && t.y < 600) << t.utf8();
}

TEST_F(NewsRankings, TraitRankingsRankYearsOneToThreeInTheTraitsDirection) {
  struct trait_case {
    int32_t trait;
    int month, day;
    bool highest_first;
    const char* first_line;
  };
  const trait_case cases[] = {
      {NEWS_TRAIT_TEMPER, 1, 25, true, "関係者に聞いてわかった3年生以下ランキングが始まります。初回は気の強い選手たちです。"},
      {NEWS_TRAIT_CHARISMA, 2, 5, true, "関係者に聞いてわかった3年生以下ランキング今回はカリスマ性を備えた選手たちです。"},
      {NEWS_TRAIT_WIND, 2, 15, false, "関係者に聞いてわかった3年生以下ランキング今回は風が苦手な選手たちです。"},
      {NEWS_TRAIT_HEAT, 2, 25, false, "関係者に聞いてわかった3年生以下ランキング今回は暑さに弱い選手たちです。"},
      {NEWS_TRAIT_COLD, 3, 5, false, "関係者に聞いてわかった3年生以下ランキング今回は寒がりな選手たちです。"},
      {NEWS_TRAIT_SOLO, 3, 15, true,
       "関係者に聞いてわかった3年生以下ランキング最終回は単独走でも押していけるロード適性です。"},
  };
  // Returns a reference to the field that holds the trait, so one loop can set any trait. Every
  // case that is not listed falls through to solo.
  auto field = [](senshu_univ_rec& r, int32_t trait) -> int32_t& {
    switch (trait) {
      case NEWS_TRAIT_TEMPER: return r.temper;
      case NEWS_TRAIT_CHARISMA: return r.charisma;
      case NEWS_TRAIT_WIND: return r.wind_res;
      case NEWS_TRAIT_HEAT: return r.heat_res;
      case NEWS_TRAIT_COLD: return r.cold_res;
      default: return r.solo;
    }
  };
  for (const trait_case& c : cases) {
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) field(senshu_univ_table[id], c.trait) = 50;
    const int32_t extreme = c.highest_first ? 99 : 1;
    // Ids 3, 900, 450 and 1510 share the extreme value. Only the 3rd-year (450) and the 2nd-year
    // (900) may rank, the lower id first. Id 1500 is one step less extreme, so it comes third. For
    // a lowest-first trait the order is 1, 1, 2, then the 50s.
    field(senshu_univ_table[3], c.trait) = extreme;    // 4th-year: never shown
    field(senshu_univ_table[900], c.trait) = extreme;  // 2nd-year
    field(senshu_univ_table[450], c.trait) = extreme;  // 3rd-year, lower id: first
    field(senshu_univ_table[1500], c.trait) = c.highest_first ? 98 : 2;
    senshu_univ_table[1510].grade = 0;  // a free place: never shown
    field(senshu_univ_table[1510], c.trait) = extreme;
    // news_trait_order returns the number of ranked runners and fills univ_sort_ids with the order
    // it found.
    ASSERT_GE(news_trait_order(c.trait), 3);
    EXPECT_EQ(univ_sort_ids[0], 450) << c.trait;
    EXPECT_EQ(univ_sort_ids[1], 900) << c.trait;
    EXPECT_EQ(univ_sort_ids[2], 1500) << c.trait;

    // The six rankings run on consecutive turns, from 2/1/25 to 2/3/15. The turn after, 2/3/25,
    // shows none.
    set_date(2, c.month, c.day);
    ASSERT_TRUE(news_screen_draw());
    const Frame f = page();
    EXPECT_NE(text_at(f, c.first_line, 2, 60), nullptr) << c.trait << "\n" << f.dump();
    // Each row shows the place, the runner, his grade in parentheses and his university. A row
    // with (4) or 走者1510 must never appear.
    EXPECT_NE(text_at(f, " 1位 走者0450(3) 東西10", 400, 150), nullptr) << c.trait;
    EXPECT_NE(text_at(f, " 2位 走者0900(2) 東西20", 400, 174), nullptr) << c.trait;
    int rows = 0;
    for (const Text& t : f.texts) {
      if (t.x != 400 || t.y < 150 || t.y > 400) continue;
      ++rows;
      EXPECT_EQ(t.text.find("(4)"), std::string::npos) << t.utf8();
      EXPECT_EQ(t.text.find("走者1510"), std::string::npos) << t.utf8();
    }
    EXPECT_EQ(rows, 10) << c.trait;
    // Gives id 1510 grade 1 again, so it is a runner again in the next case.
    senshu_univ_table[1510].grade = 1;
  }
  // 25 March has no trait ranking.
  set_date(2, 3, 25);
  ASSERT_TRUE(news_screen_draw());
  EXPECT_FALSE(page().has("関係者に聞いてわかった"));
}

// ==== sandbox ability editors ============================================================

using SandboxEditor = ScreensTest;

TEST_F(SandboxEditor, BasePowerPullsTheLimitOffsetUpToTheCap) {
  struct base_case {
    int32_t kari, v;
    double want_offset;  // cap, or below it
    bool at_cap;
  };
  // The expected offsets fit the smaller of 98470+v and 98470−kari_jougen. With v=0 and kari 300,
  // the cap of 98170 wins. With v=-400, 98070 is lower and wins.
  const base_case cases[] = {
      {0, -5000, 98470.0 - 5000.0, false},
      {0, 50000, 98470.0, true},
      {300, 0, 98170.0, true},
      {300, -400, 98470.0 - 400.0, false},
  };
  for (const base_case& c : cases) {
    kari_jougen = c.kari;
    const int32_t id = 5;
    sandbox_set_univ_base_power(id, c.v);
    const senshu_univ_rec& r = senshu_univ_table[id];
    // The value set is always read back exactly, whether or not the offset was held at the cap.
    EXPECT_EQ(sandbox_univ_base_power(id), c.v) << c.v;
    EXPECT_EQ(base_power_value(id), c.v) << c.v;
    if (c.at_cap) {
      EXPECT_DOUBLE_EQ(r.limit_offset, c.want_offset) << c.v;
    } else {
      EXPECT_NEAR(r.limit_offset, c.want_offset, 1.0) << c.v;  // less the fraction cut off the floor
    }
    // The runner now sits on (or above) his limit curve.
    EXPECT_GE(static_cast<int64_t>(trunc_i32(r.curve_a * 1e9)),
              limit_curve(trunc_i32(r.curve_b * 1e4), r.limit_offset) - 1)
        << c.v;
  }
  kari_jougen = 0;
  // The high-school floor is 1000 higher, and so is the cap.
  sandbox_set_koukou_base_power(7, 50000);
  // The high-school cap of 99470 is the university cap plus 1000.
  EXPECT_DOUBLE_EQ(senshu_koukou_table[7].limit_offset, 99470.0);
  EXPECT_EQ(sandbox_koukou_base_power(7), 50000);
  sandbox_set_koukou_base_power(7, 0);
  EXPECT_EQ(sandbox_koukou_base_power(7), 0);
}

TEST_F(SandboxEditor, AptitudeKeepsTheBasePowerAndRecomputesTimesAndRanks) {
  // These ids are the first and last university runners and one in between. Each is swept through
  // aptitudes 0, 120 and 249.
  for (int32_t id : {0, 401, 1599}) {
    senshu_univ_rec& r = senshu_univ_table[id];
    const int64_t before = sandbox_univ_base_power(id);
    const int32_t t5000 = r.theory_times[0], half = r.theory_times[2];
    for (int32_t v : {0, 120, 249}) {
      sandbox_set_univ_aptitude(id, v);
      EXPECT_EQ(distance_aptitude_index(r.curve_b), v) << id;
      // Changing the aptitude keeps the base power within 2 of its value before the change.
      EXPECT_NEAR(static_cast<double>(sandbox_univ_base_power(id)), static_cast<double>(before), 2.0) << id << "/" << v;
      // Everything derived is what a full recomputation gives.
      int32_t stored[5];
      std::memcpy(stored, r.theory_times, sizeof stored);
      const int32_t speed = r.speed_rank, stamina = r.stamina_rank;
      // Running a fresh theory update must leave the times and ranks unchanged. This shows the
      // setter already left them consistent.
      senshu_univ_theory_update(id);
      for (int k = 0; k < 5; ++k) EXPECT_EQ(stored[k], r.theory_times[k]) << id << "/" << v << " time " << k;
      EXPECT_EQ(speed, r.speed_rank);
      EXPECT_EQ(stamina, r.stamina_rank);
    }
    // Across the sweep, at least one of the 5000 m and half-marathon times has moved away from its
    // start.
    EXPECT_TRUE(r.theory_times[0] != t5000 || r.theory_times[2] != half) << id;
  }
  // High school: the ranks follow the new curve on the high-school scale.
  senshu_koukou_rec& k = senshu_koukou_table[17500];
  const int64_t kb = sandbox_koukou_base_power(17500);
  sandbox_set_koukou_aptitude(17500, 30);
  EXPECT_NEAR(static_cast<double>(sandbox_koukou_base_power(17500)), static_cast<double>(kb), 2.0);
  sandbox_set_koukou_base_power(17500, -3000);
  EXPECT_EQ(k.speed_rank, senshu_koukou_1500_rank(17500));
  EXPECT_EQ(k.stamina_rank, senshu_koukou_10000_rank(17500));
  sandbox_set_koukou_base_power(17500, 40000);
  // A base power of 40000 gives a high-school runner rank 5 for both speed and stamina.
  EXPECT_EQ(k.speed_rank, 5);
  EXPECT_EQ(k.stamina_rank, 5);
}

TEST_F(SandboxEditor, UniversityEditorFromTheRunnerScreen) {
  game_flags[GF_SANDBOX_MODE] = 1;
  show_univ_runner(0);
  senshu_univ_rec& r = senshu_univ_table[0];
  r.injured = 0;
  r.fatigue = 12;
  r.tenacity = 60;
  r.spurt = 60;
  senshu_univ_theory_update(0);
  const int32_t t_before[5] = {r.theory_times[0], r.theory_times[1], r.theory_times[2], r.theory_times[3],
                               r.theory_times[4]};
  wait_pumps(3);
  click_text("能力編集");
  wait_text("緑色の文字をクリックで選手の能力を編集できます");
  // Clicks land 5 pixels below a row's text y. Ability rows are 30 pixels apart: row 0 at y 290,
  // row 1 at 320. The injury value toggles at once, with no prompt.
  click(360, 105);  // 怪我 toggles without a prompt
  wait_text("あり");
  click(360, 105);
  wait_text("なし");
  click(140, 255);  // 成長力
  wait_text("成長力 の数値を0～1500の間で入力してください(ENTERで確定、ESCでキャンセル)");
  // An entered growth of 1500 is stored as growth_base 180. The next test stores 1680 for an entry
  // of 0, so the stored value is 1680 minus the entry.
  type("1500\r");
  wait_pumps(3);
  click(560, 105);  // 疲労, cancelled
  wait_text("疲労 を0～99の間で入力してください(ENTERで確定、ESCでキャンセル)");
  // ESC cancels the prompt, and fatigue keeps its value of 12.
  type("7\x1b");
  wait_pumps(3);
  click(140, 295);  // ability row 0: 長距離粘り
  wait_text("長距離粘り の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("99\r");
  wait_pumps(3);
  click(140, 105);  // 成長パターン
  wait_text("成長パターン を0～19の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("19\r");
  wait_pumps(3);
  click(20, 15);  // 戻る
  wait_text("能力編集");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(r.injured, 0);
  EXPECT_EQ(r.growth_base, 180);
  EXPECT_EQ(r.fatigue, 12);
  EXPECT_EQ(r.tenacity, 99);
  // The growth pattern is stored in seichou_pattern and drawn as " 19" at (130, 100).
  EXPECT_EQ(seichou_pattern[0], 19);
  // 長距離粘り changes the half and the marathon only.
  EXPECT_EQ(r.theory_times[0], t_before[0]);
  EXPECT_EQ(r.theory_times[1], t_before[1]);
  EXPECT_EQ(r.theory_times[3], t_before[3]);
  EXPECT_LT(r.theory_times[2], t_before[2]);
  EXPECT_LT(r.theory_times[4], t_before[4]);

  const Frame* f = last_frame_with("緑色の文字をクリックで選手の能力を編集できます");
  ASSERT_NE(f, nullptr);
  ASSERT_NE(text_at(*f, "戻る", 10, 10), nullptr) << f->dump();
  EXPECT_EQ(text_at(*f, "戻る", 10, 10)->color, green());
  EXPECT_NE(text_at(*f, "走者0000 (4年)", 10, 50), nullptr) << f->dump();
  EXPECT_NE(text_at(*f, "東西00", 300, 50), nullptr);
  EXPECT_NE(text_at(*f, " 19", 130, 100), nullptr);
  ASSERT_NE(text_at(*f, "1500", 130, 250), nullptr);
  EXPECT_EQ(text_at(*f, "1500", 130, 250)->color, green());
  EXPECT_NE(text_at(*f, "長距離粘り", 10, 290), nullptr);
  // The rank letter for the row is drawn at x=110, and its value at x=130.
  EXPECT_NE(text_at(*f, "S", 110, 290), nullptr);
  EXPECT_NE(text_at(*f, " 99", 130, 290), nullptr);
  EXPECT_NE(text_at(*f, "回復力", 10, 620), nullptr);
  char line[64];
  std::snprintf(line, sizeof line, "理論値ハーフ %3d分%02d秒", r.theory_times[2] / 60, r.theory_times[2] % 60);
  EXPECT_NE(text_at(*f, line, 700, 250), nullptr);
  // The suited-distance line and the theoretical half time are drawn from the same record the
  // editor changed.
  std::snprintf(line, sizeof line, "適性距離%2dkm", suited_distance(r));
  EXPECT_NE(text_at(*f, line, 500, 170), nullptr);
  EXPECT_NE(text_at(*f, "※この理論値には長距離粘りとスパート力の", 650, 300), nullptr);
}

TEST_F(SandboxEditor, SpurtChangesAllFiveTimesAndGrowthZeroStores1680) {
  game_flags[GF_SANDBOX_MODE] = 1;
  show_univ_runner(41);
  senshu_univ_rec& r = senshu_univ_table[41];
  r.spurt = 50;
  senshu_univ_theory_update(41);
  int32_t t_before[5];
  std::memcpy(t_before, r.theory_times, sizeof t_before);
  wait_pumps(3);
  click_text("能力編集");
  wait_text("緑色の文字をクリックで選手の能力を編集できます");
  click(140, 325);  // ability row 1: スパート力
  wait_text("スパート力 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("1\r");
  wait_pumps(3);
  click(140, 255);
  wait_text("成長力 の数値を0～1500の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("0\r");
  wait_pumps(3);
  click(20, 15);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(r.spurt, 1);
  EXPECT_EQ(r.growth_base, 1680);
  // 49 points less spurt: every theoretical time is 16 s slower (up to the cut).
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(r.theory_times[k] - t_before[k], 16, 1) << k;
}

TEST_F(SandboxEditor, HighSchoolEditorShowsItsOwnRowsAndTimes) {
  game_flags[GF_SANDBOX_MODE] = 1;
  show_koukou_runner(17410);  // year 1 of school 0
  senshu_koukou_rec& k = senshu_koukou_table[17410];
  k.uphill = 30;
  k.recovery = 40;
  wait_pumps(3);
  click_text("能力編集");
  wait_text("緑色の文字をクリックで選手の能力を編集できます");
  // High-school rows start at y=350. Row 9 falls at 350+9*30=620, and the click lands at 625. The
  // prompt for row 0 reads 登り適正.
  click(140, 355);  // row 0: 登り
  wait_text("登り適正 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("97\r");
  wait_pumps(3);
  click(140, 625);  // row 9: 回復力
  wait_text("回復力 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("5\r");
  wait_pumps(3);
  // A click where the university editor has 成長パターン does nothing here. No prompt with that name
  // ever appears.
  click(140, 105);  // no 成長パターン here
  wait_pumps(10);
  click(140, 155);
  // The base-power prompt takes -5千 to 5万.
  wait_text("基本走力 の数値を-5千～5万の間で入力してください(ENTERで確定、ESCでキャンセル)");
  type("-2000\r");
  wait_pumps(3);
  click(20, 15);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(k.uphill, 97);
  EXPECT_EQ(k.recovery, 5);
  EXPECT_EQ(sandbox_koukou_base_power(17410), -2000);
  // Setting the base power recomputes the speed rank on the high-school scale.
  EXPECT_EQ(k.speed_rank, senshu_koukou_1500_rank(17410));
  EXPECT_FALSE(saw_text("成長パターン"));

  const Frame* f = last_frame_with("緑色の文字をクリックで選手の能力を編集できます");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(text_at(*f, "南北0000", 300, 50), nullptr) << f->dump();
  EXPECT_NE(text_at(*f, "登り", 10, 350), nullptr);
  EXPECT_NE(text_at(*f, "S", 110, 350), nullptr);
  EXPECT_NE(text_at(*f, "  5", 130, 620), nullptr);
  // The high-school editor shows no rank letter for base power and no note about 長距離粘り. Its
  // theoretical time row is the 1500 m at y=150.
  EXPECT_FALSE(f->has("基本走力S"));
  EXPECT_FALSE(f->has("※この理論値には長距離粘りとスパート力の"));
  const int32_t t1500 = trunc_i32(koukou_model_time(17410, 1500.0));
  char line[64];
  std::snprintf(line, sizeof line, "理論値1500 %3d分%02d秒", t1500 / 60, t1500 % 60);
  EXPECT_NE(text_at(*f, line, 700, 150), nullptr);
}

TEST_F(LastRaceMenu, RecruitingEventOpensTheMenuWithItsReturnLabel) {
  set_date(2, 3, 25);
  // The recruiting list is built first. The event then offers 前回大会画面, which opens the menu with
  // its return label in place of MENU.
  univ_recruit_build_list();
  wait_text("前回大会画面");
  click(620, 5);
  wait_text("選手獲得画面に戻る");
  click(10, 5);
  wait_text("前回大会画面");
  wait_pumps(5);
  game_mode = MODE_PROCESS_TURN;
  // The event runs in turn-processing mode. expect_script_done checks that every scripted input
  // was used, and scouting_return is cleared once the menu has been left.
  univ_recruit_event();
  expect_script_done();
  EXPECT_EQ(scouting_return, 0);
  const Frame* menu = last_frame_with("選手獲得画面に戻る");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->has("前回春の高校居間駅伝"));
  EXPECT_FALSE(menu->has("MENU"));
}
