// The previous-edition page of the high-school relays: the display point's
// moves, the saved page state made valid, the lists and their pages, the span
// entry, and the page as a player uses it from a loaded file.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "history_fixture.h"
#include "kit/gamefs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_last_race.h"
#include "race_view/last_race_page.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

constexpr int PREF = 3;
int32_t school(int k) { return PREF + TODOUFUKEN_COUNT * k; }

// An edition of prefecture 3 in the tables: n schools (slot k = school 3 + 47k),
// stages of 20, 20 and 30 rows; slot k runs every row in 18 + 0.1 k s, so slot
// order is place order. Runner 15k + j runs stage j (j < 3).
void edition_in_tables(int n) {
  std::memset(race_koukou_table, 0, sizeof race_koukou_table);
  std::memset(race_senshu_koukou_table, 0, sizeof race_senshu_koukou_table);
  last_race_year = 2;
  last_race_stage_count = 3;
  const int32_t rows[3] = {20, 20, 30};
  std::memset(last_course_rows, 0, sizeof last_course_rows);
  std::memcpy(last_course_rows, rows, sizeof rows);
  for (int s = 0; s < MAX_STAGES; ++s)
    for (int r = 0; r < MAX_ROWS; ++r) last_course_elevation[s][r] = s < 3 && r < rows[s] ? 0.01 : 0.0;
  last_race_weather = 0;
  last_race_wind = 0;
  for (int32_t& id : last_race_school_list) id = -1;
  for (int32_t& id : last_race_runner_list) id = -1;
  for (int k = 0; k < n; ++k) {
    koukou_rec& t = race_koukou_table[k];
    std::memcpy(t.name, koukou_table[school(k)].name, NAME_LEN);
    t.todoufuken_id = PREF;
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < rows[s]; ++r) t.row_times[s][r] = 18.0 + 0.1 * k;
    last_race_school_list[k] = school(k);
    for (int j = 0; j < 15; ++j) {
      senshu_koukou_rec& x = race_senshu_koukou_table[15 * k + j];
      std::snprintf(x.name, NAME_LEN, "走者%02d%02d", k % 100, j % 100);
      x.koukou_id = school(k);
      x.grade = 1 + j % 3;
      for (int g = 0; g < 3; ++g) x.yosenkoukou_stage[g] = -1;
      if (j < 3) {
        x.yosenkoukou_stage[x.grade - 1] = j;
        for (int r = 0; r < rows[j]; ++r) {
          x.stage_times[x.grade - 1][r] = 18.0 + 0.1 * k;
          x.pack_states[x.grade - 1][r] = 2;
        }
      }
      last_race_runner_list[15 * k + j] = 100 * k + j;
    }
  }
  koukou_last_schools = n;
}

class LastRacePage : public HistoryTest {};

TEST_F(LastRacePage, DisplayPointMovesAtTheEndsOfStagesAndTheCourse) {
  edition_in_tables(3);
  struct move_case {
    int stage, row, step;
    bool forward;
    int to_stage, to_row;
  } cases[] = {
      {2, 30, 1, true, 2, 30},    // end of the course: stays
      {0, 0, 1, false, 0, 0},     // start of the course: stays
      {0, 20, 1, true, 1, 0},     // end of a stage to the next one's start
      {1, 0, 1, false, 0, 20},    // and back to the stage's end
      {2, 5, 10, false, 1, 20},   // Shift+Left from row 5 of 3区: end of 2区
      {0, 5, 10, false, 0, 0},    // from row 5 of 1区: its start
      {1, 15, 10, true, 1, 20},   // Shift+Right 0.5 km before the end: the end
      {1, 20, 10, true, 2, 0},    // then the next stage's start
      {0, 5, 100, true, 0, 20},   // Ctrl+Right past the end: the end
      {2, 0, 100, false, 1, 20},  // Ctrl+Left at a stage's start: the end before
      {2, 29, 100, true, 2, 30},
      {2, 30, 10, true, 2, 30},
      {2, 10, 10, false, 1, 20},  // Shift+Left from exactly 1 km: the end of 2区
      {2, 11, 10, false, 2, 1},
      // on a 3区 of 12 km (the last three cases)
      {2, 100, 100, false, 1, 20},  // Ctrl+Left from exactly 10 km: the end of 2区
      {2, 101, 100, false, 2, 1},
      {2, 100, 100, true, 2, 120},
  };
  const move_case* long_stage = std::end(cases) - 3;
  for (const move_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage << "/" << c.row << " step " << c.step << (c.forward ? "+" : "-"));
    last_course_rows[2] = &c >= long_stage ? 120 : 30;
    last_view_stage = c.stage;
    last_view_row = c.row;
    last_view_span_from = 3;
    last_view_span_to = 7;
    last_race_point_move(c.step, c.forward);
    EXPECT_EQ(last_view_stage, c.to_stage);
    EXPECT_EQ(last_view_row, c.to_row);
    const bool moved_stage = c.to_stage != c.stage;
    EXPECT_EQ(last_view_span_from, moved_stage ? 0 : 3);
    EXPECT_EQ(last_view_span_to, moved_stage ? 1 : 7);
  }
}

TEST_F(LastRacePage, SavedPageStateIsMadeValidForTheLoadedCourse) {
  edition_in_tables(3);
  struct state_case {
    const char* what;
    int stage, row, mode, from, to;
    int e_stage, e_row, e_mode, e_from, e_to;
  } cases[] = {
      {"kept", 1, 20, 2, 4, 9, 1, 20, 2, 4, 9},
      {"stage 3 of 3 stages", 3, 5, 1, 0, 1, 0, 0, 1, 0, 1},
      {"row past the stage", 0, 21, 0, 0, 1, 0, 0, 0, 0, 1},
      {"span end 80 of 30 rows", 2, 3, 2, 10, 80, 2, 3, 2, 0, 1},
      {"negative stage", -1, 3, 0, 0, 1, 0, 0, 0, 0, 1},
      {"negative row", 1, -4, 0, 0, 1, 0, 0, 0, 0, 1},
      {"mode 7", 0, 0, 7, 0, 1, 0, 0, 0, 0, 1},
      {"negative mode", 0, 0, -2, 0, 1, 0, 0, 0, 0, 1},
      {"span from -1", 2, 0, 2, -1, 5, 2, 0, 2, 0, 1},
      {"span from = to", 2, 0, 2, 5, 5, 2, 0, 2, 0, 1},
  };
  for (const state_case& c : cases) {
    SCOPED_TRACE(c.what);
    last_view_stage = c.stage;
    last_view_row = c.row;
    last_view_mode = c.mode;
    last_view_span_from = c.from;
    last_view_span_to = c.to;
    last_view_page_team = last_view_page_runner = last_view_page_span = 1;
    last_race_page_enter();
    EXPECT_EQ(last_view_stage, c.e_stage);
    EXPECT_EQ(last_view_row, c.e_row);
    EXPECT_EQ(last_view_mode, c.e_mode);
    EXPECT_EQ(last_view_span_from, c.e_from);
    EXPECT_EQ(last_view_span_to, c.e_to);
    EXPECT_EQ(last_view_page_team + last_view_page_runner + last_view_page_span, 0);
  }
}

TEST_F(LastRacePage, PagesWrapAtBothEnds) {
  struct page_case {
    int teams, page;
    bool down;
    int expect;
  } cases[] = {{12, 0, false, 1}, {12, 1, true, 0}, {12, 0, true, 1}, {10, 0, true, 0},
               {10, 0, false, 0}, {150, 14, true, 0}, {150, 0, false, 14}, {1, 0, true, 0}};
  for (const page_case& c : cases) EXPECT_EQ(last_race_page_step(c.page, c.teams, c.down), c.expect);
}

TEST_F(LastRacePage, StartOfTheCourseListsEverySchoolAtZeroInSlotOrderAndFramesThePlayer) {
  edition_in_tables(12);
  player_koukou = school(2);
  last_view_stage = last_view_row = last_view_mode = 0;
  last_race_page_enter();
  yosenkoukou_last_race_draw(PREF);
  const Frame f = page();
  EXPECT_TRUE(text_at(f, "2年県03予選", 0, 0, grey()));
  EXPECT_TRUE(text_at(f, " 1区  0.0km地点( 2.0km)   標高0m(+0.0)", 250, 30, grey()));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const int y = 200 + 48 * i;
    char place[16];
    std::snprintf(place, sizeof place, "%2d位", i + 1);
    EXPECT_TRUE(text_at(f, place, 40, y, grey()));
    EXPECT_TRUE(text_at(f, koukou_table[school(i)].name, 100, y, green()));
    EXPECT_TRUE(text_at(f, " 0時間00分00秒", 590, y, grey()));
    if (i > 0) {
      EXPECT_TRUE(text_at(f, "+0秒", 476, y, grey()));
    }
    EXPECT_EQ(last_view_row_schools[i], school(i));
  }
  EXPECT_FALSE(f.has("2集"));
  EXPECT_TRUE(text_at(f, "1頁目", 900, 170, grey()));
  render();
  EXPECT_EQ(pixel(500, 200 + 48 * 2 - 2), 0xFF0000u);
  EXPECT_EQ(pixel(500, 200 + 48 * 1 - 2), 0x000000u);

  // one row on: times, gaps and pack tags; the second page holds two schools
  last_view_row = 1;
  last_view_page_team = 1;
  yosenkoukou_last_race_draw(PREF);
  const Frame g = page();
  EXPECT_TRUE(text_at(g, "11位", 40, 200, grey()));
  EXPECT_TRUE(text_at(g, " 0時間00分19秒", 590, 200, grey()));
  EXPECT_TRUE(text_at(g, ".000", 772, 200, grey()));
  EXPECT_TRUE(text_at(g, "2集", 0, 204, grey()));
  EXPECT_TRUE(text_at(g, "走者1000(1)", 270, 200, grey()));
  EXPECT_EQ(last_view_row_schools[1], school(11));
  EXPECT_EQ(last_view_row_schools[2], -1);
  EXPECT_TRUE(text_at(g, "2頁目", 900, 170, grey()));
}

TEST_F(LastRacePage, HeaderNamesTheEditionsWeatherAndWindAClassOutOfRangeAsTheFirst) {
  edition_in_tables(3);
  last_view_stage = last_view_row = last_view_mode = 0;
  last_race_page_enter();
  struct name_case {
    int32_t weather, wind;
    const char *weather_name, *wind_name;
  } cases[] = {{0, 4, "適温", "暴風"}, {1, 3, "小暑", "強風"}, {2, 2, "中暑", "中風"}, {3, 1, "酷暑", "弱風"},
               {4, 0, "極寒", "無風"}, {5, -1, "適温", "無風"}, {-3, 9, "適温", "無風"}};
  for (const name_case& c : cases) {
    SCOPED_TRACE(c.weather_name);
    last_race_weather = c.weather;
    last_race_wind = c.wind;
    yosenkoukou_last_race_draw(PREF);
    const Frame f = page();
    EXPECT_TRUE(text_at(f, c.weather_name, 128, 30, grey()));
    EXPECT_TRUE(text_at(f, c.wind_name, 180, 30, grey()));
  }
}

TEST_F(LastRacePage, RunnerListsAtThePointAndBetweenTwoPoints) {
  edition_in_tables(12);
  // slot 5's 2区 runner is the fastest over rows 10..19 of 2区
  for (int r = 10; r < 20; ++r) race_senshu_koukou_table[15 * 5 + 1].stage_times[1][r] = 10.0;
  last_view_stage = 1;
  last_view_row = 20;
  last_view_mode = 1;
  last_race_page_enter();
  yosenkoukou_last_race_draw(PREF);
  Frame f = page();
  EXPECT_TRUE(text_at(f, "走者0501(2)", 112, 200, grey()));  // 10 x 18.5 + 10 x 10 beats 20 x 18
  EXPECT_TRUE(text_at(f, koukou_table[school(5)].name, 306, 200, grey()));
  EXPECT_TRUE(text_at(f, "走者0001(2)", 112, 248, grey()));
  EXPECT_TRUE(text_at(f, "+1分15秒", 476, 248, grey()));

  last_view_mode = 2;
  last_view_span_from = 0;
  last_view_span_to = 10;
  yosenkoukou_last_race_draw(PREF);
  f = page();
  EXPECT_TRUE(text_at(f, " 2区  0.0km地点～ 1.0km地点 距離1.0km", 250, 30, grey()));
  EXPECT_TRUE(text_at(f, "走者0001(2)", 112, 200, grey()));  // before the span, slot order by pace
  EXPECT_TRUE(text_at(f, "表示定点変更", 310, 170, green()));
  EXPECT_TRUE(text_at(f, "定点間個人", 210, 170, grey()));
  EXPECT_TRUE(text_at(f, "高校順表示", 10, 170, green()));
  EXPECT_FALSE(f.has("高校名をクリックで概要表示"));
}

TEST_F(LastRacePage, FromTheFileAsAPlayerUsesItAndBack) {
  edition_in_tables(12);
  write_last_edition_file("data/kako/yosenkoukou/last3.dat");
  std::memset(race_koukou_table, 0, sizeof race_koukou_table);
  koukou_last_schools = 0;
  last_view_stage = last_view_row = last_view_mode = 0;
  last_view_span_from = 0;
  last_view_span_to = 1;
  replay_prepared = 0;  // the replay sets it, 戻る clears it
  game_screen = 4;
  wait_text("高校名をクリックで概要表示");
  key(DIK_DOWN);
  wait_text("2頁目");
  click(110, 200 + 48 * 5);  // an empty row of the last page: nothing
  wait_pumps(3);
  key(DIK_UP);
  wait_pumps(3);
  key(DIK_RIGHT);
  wait_text(" 1区  0.1km地点( 2.0km)   標高1m(+1.0)");
  click(112, 175);  // 個人順表示
  wait_text("走者0000(1)");
  // 定点間個人 and the span entry: Escape at the second question keeps the span
  click(212, 175);
  wait_text("表示定点変更");
  click(320, 175);
  wait_text("始点を100m単位で入力してください（例:10.7km地点なら107）");
  type("5\r");
  wait_text("終点を100m単位で入力してください（例:15.0km地点なら150）");
  key(DIK_ESCAPE);
  wait_text(" 1区  0.0km地点～ 0.1km地点 距離0.1km");
  click(320, 175);
  wait_text("始点を100m単位で入力してください（例:10.7km地点なら107）");
  type("5\r");
  wait_text("終点を100m単位で入力してください（例:15.0km地点なら150）");
  type("12\r");
  wait_text(" 1区  0.5km地点～ 1.2km地点 距離0.7km");
  click(605, 5);  // VTR再生: the replay of this edition, paused at the start; Enter ends it
  wait_text("2年高校駅伝県03予選");
  wait_text("SPACEキーでスタート");
  key(DIK_RETURN);
  wait_text("表示定点変更");
  call([] { EXPECT_EQ(replay_prepared, 1); });
  click(220, 5);  // 戻る
  run([] { yosenkoukou_last_race(PREF); });
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, 4);
  EXPECT_EQ(replay_prepared, 0);
  EXPECT_EQ(koukou_last_schools, 12);
  EXPECT_EQ(last_view_span_from, 5);
  EXPECT_EQ(last_view_span_to, 12);
  EXPECT_TRUE(saw_text("2頁目"));
}

TEST_F(LastRacePage, AClosedWindowEndsThePageAndItsSubScreens) {
  edition_in_tables(3);
  write_last_edition_file("data/kako/yosenkoukou/last3.dat");
  last_view_mode = 0;
  for (int sub = 0; sub < 3; ++sub) {
    SCOPED_TRACE(sub);
    fresh_window();
    wait_text("高校名をクリックで概要表示");
    const int at[3][2] = {{805, 35}, {605, 5}, {0, 0}};  // コース紹介, VTR再生, the page itself
    if (sub < 2) {
      click(at[sub][0], at[sub][1]);
      wait_pumps(3);
    }
    close_window();
    run([] { yosenkoukou_last_race(PREF); });
    EXPECT_NE(game_mode, MODE_RUNNING);
  }
}

}  // namespace
