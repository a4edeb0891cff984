// The records screen's loop driven by a headless script: its exits, the side
// switch, the grade boxes, the paging keys, the runner rows, the stage top
// tens and a damaged saved category.
#include "records/records_screen.h"

#include <cstring>
#include <string>

#include "frame/frame.h"
#include "kit/keys.h"
#include "screens_fixture.h"
#include "world/game_state.h"
#include "world/save_load.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

const int kGrey = pack_color(200, 200, 200);

void open_records(int side, int category) {
  game_screen = SCREEN_RECORDS;
  records_screen_univ = side;
  records_screen_category = category;
  records_page = 0;
  records_grade_filter = records_grade_filter_univ = 0;
}

bool grey_at(const Frame &f, const char *cp932, int x, int y) {
  for (const Text &t : f.texts)
    if (t.text == cp932 && t.x == x && t.y == y && t.color == kGrey) return true;
  return false;
}

using RecordsScreen = ScreensTest;

}  // namespace

TEST_F(RecordsScreen, ExitsOfTheTopBarAndEnter) {
  struct exit_case {
    int x;  // a point inside the label
    bool enter, entry_open;
    int screen, mode;
  };
  const exit_case cases[] = {
      {5, false, false, SCREEN_MENU, MODE_RUNNING},     {60, false, false, SCREEN_RUNNER, MODE_RUNNING},
      {140, false, false, SCREEN_SCHOOL, MODE_RUNNING}, {220, false, false, SCREEN_LAST_RACE, MODE_RUNNING},
      {820, false, false, SCREEN_NEWS, MODE_RUNNING},   {900, false, false, SCREEN_NEWS, MODE_RUNNING},
      {-1, true, false, SCREEN_NEWS, MODE_RUNNING},     {-1, true, true, SCREEN_RECORDS, MODE_PROCESS_TURN},
  };
  for (const exit_case &c : cases) {
    fresh_window();
    open_records(1, 2);
    entry_screen_open = c.entry_open ? 1 : 0;
    wait_pumps(3);
    if (c.enter)
      key(DIK_RETURN);
    else
      click(c.x, 5);
    run_screen(records_screen);
    EXPECT_EQ(game_screen, c.screen) << c.x;
    EXPECT_EQ(game_mode, c.mode) << c.x;
  }
  entry_screen_open = 0;
}

TEST_F(RecordsScreen, SideSwitchKeepsTheCategoryAndGradeBoxesActOnlyOnCurrentPages) {
  open_records(1, 11);
  wait_pumps(3);
  click(300, 35);  // 高校
  wait_text("年末駅伝チーム記録・区間記録");
  click(5, 60 + 20 * 6 + 5);  // row 6: no label on this side
  wait_pumps(3);
  click(410, 35);  // no grade boxes here
  wait_pumps(3);
  click(5, 60 + 20 * 4 + 5);  // 現役best5000
  wait_text("高校現役5000mbestトップ10");
  click(530, 35);  // 2年生
  wait_pumps(3);
  click(650, 35);  // no 4年生 box on the high-school side
  wait_pumps(3);
  click(340, 35);  // 大学: its own filter
  wait_text("大学現役10000mbestトップ10");
  click(650, 35);  // 4年生
  wait_pumps(3);
  close_window();
  run_screen(records_screen);
  EXPECT_EQ(records_screen_univ, 1);
  EXPECT_EQ(records_screen_category, 4);
  EXPECT_EQ(records_grade_filter, 2);
  EXPECT_EQ(records_grade_filter_univ, 4);
  const Frame *high = first_frame_with("年末駅伝チーム記録・区間記録");
  ASSERT_NE(high, nullptr);
  EXPECT_TRUE(grey_at(*high, "年末駅伝", 0, 280));
  EXPECT_FALSE(high->has("全学年"));
  // Every runner of the university page after the 4年生 box is in grade 4.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(senshu_univ_table[records_row_runner_ids[k]].grade, 4);
}

TEST_F(RecordsScreen, UpAndDownPageOnlyTheAllTimeWinners) {
  open_records(0, 20);
  wait_pumps(3);
  key(DIK_DOWN);  // not on 過去20回優勝校
  wait_pumps(3);
  click(5, 60 + 20 * 2 + 5, MOUSE_RIGHT);  // right clicks do nothing here
  click(340, 35, MOUSE_RIGHT);
  wait_pumps(3);
  click(5, 60 + 20 * 21 + 5);
  wait_text("1頁目(↑↓でページ変更)");
  key(DIK_UP);  // stays on page 0
  wait_pumps(3);
  key(DIK_DOWN);
  wait_text("2頁目(↑↓でページ変更)");
  key(DIK_DOWN);
  wait_text("3頁目(↑↓でページ変更)");
  close_window();
  run_screen(records_screen);
  EXPECT_EQ(records_page, 2);
  EXPECT_EQ(records_screen_category, 21);
  EXPECT_EQ(records_screen_univ, 0);
  EXPECT_FALSE(saw_text("高校歴代10000mトップ10"));
}

TEST_F(RecordsScreen, RunnerRowOpensTheRunnerScreen) {
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) senshu_univ_table[id].best_5000 = 900;
  senshu_univ_table[87].best_5000 = 800;  // university 7
  open_records(1, 3);
  wait_pumps(3);
  click(360, 105);
  run_screen(records_screen);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(runner_screen_tab, 1);
  EXPECT_EQ(shown_senshu_univ, 87);
  EXPECT_EQ(shown_univ, 7);

  // The current-latest page has no runner rows.
  fresh_window();
  open_records(1, 6);
  wait_pumps(3);
  click(360, 105);
  wait_pumps(3);
  close_window();
  run_screen(records_screen);
  EXPECT_EQ(game_screen, SCREEN_RECORDS);
}

TEST_F(RecordsScreen, StageTopTensOpenAndReturnAndCoachCareerReturns) {
  rekidai_reset();
  rekidai_univ_stage_top10[0].time[9][0] = 4000;
  rekidai_univ_stage_top10[0].year[9][0] = 1;
  rekidai_koukou.koukou_stage_top10[1].time[5][0] = 900;
  rekidai_koukou.koukou_stage_top10[1].year[5][0] = 1;
  open_records(1, 13);
  wait_pumps(3);
  click(260, 140 + 30 * 9 + 5);  // stage 10 of 正月駅伝
  wait_text("正月駅伝　10区歴代10傑");
  click(10, 24, MOUSE_RIGHT);  // a right click does not close it
  wait_pumps(3);
  click(10, 24);
  wait_text("正月駅伝チーム記録・区間記録、下段は一年生記録");
  click(300, 35);  // 高校: 正月駅伝 (13) is an empty row there
  wait_pumps(3);
  click(5, 60 + 20 * 12 + 5);  // 居間駅伝
  wait_text("居間駅伝チーム記録・区間記録");
  click(260, 140 + 30 * 6 + 5);  // below stage 6: no box
  wait_pumps(3);
  click(260, 140 + 30 * 5 + 5);
  wait_text("居間駅伝　6区歴代10傑");
  click(10, 24);
  wait_text("居間駅伝チーム記録・区間記録");
  click(740, 5);  // 監督実績: no career file yet, so its message
  wait_text("データが見つかりません。Hit Any Key");
  key(DIK_SPACE);
  wait_text("居間駅伝チーム記録・区間記録");
  wait_pumps(10);
  close_window();
  run_screen(records_screen);
  const Frame *top = first_frame_with("正月駅伝　10区歴代10傑");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->has("66分40秒"));
  const Frame *high = first_frame_with("居間駅伝　6区歴代10傑");
  ASSERT_NE(high, nullptr);
  EXPECT_TRUE(high->has("15分00秒"));
  EXPECT_FALSE(saw_text("居間駅伝　7区歴代10傑"));
  EXPECT_EQ(game_screen, SCREEN_RECORDS);
}

TEST_F(RecordsScreen, StageTopTenOfAnUnknownRelayOrStageShowsOnlyBack) {
  struct bad_case {
    int code, stage;
  };
  for (const bad_case c : {bad_case{5, 0}, bad_case{10, 6}, bad_case{11, -1}, bad_case{1, 10}}) {
    fresh_window();
    wait_pumps(3);
    click(10, 24);
    univ_kukan_top10_view(c.code, c.stage);
    expect_script_done();
    const Frame f = page();
    ASSERT_EQ(f.texts.size(), 1u) << c.code << " " << c.stage;
    EXPECT_EQ(f.texts[0].text, "戻る");
  }
}

TEST_F(RecordsScreen, DamagedSavedSideAndCategoryOpenTheFirstPage) {
  open_records(7, 99);
  wait_pumps(3);
  close_window();
  run_screen(records_screen);
  EXPECT_EQ(records_screen_univ, 0);
  EXPECT_EQ(records_screen_category, 0);
  EXPECT_TRUE(saw_text("高校歴代1500mトップ10"));
}

// Whole saves: these share the "bigfiles" lock (see CMakeLists.txt).
using RecordsSave = ScreensTest;

TEST_F(RecordsSave, SideAndCategoryComeBackAndABadCategoryOpensTheSidesFirstPage) {
  records_screen_univ = 1;
  records_screen_category = 13;
  wait_pumps(100);  // the save and the load pump while they work
  ASSERT_TRUE(save_game());
  records_screen_univ = 0;
  records_screen_category = 2;
  fresh_window();
  wait_pumps(100);
  load_game();
  ASSERT_EQ(load_failed, 0);
  EXPECT_EQ(records_screen_univ, 1);
  EXPECT_EQ(records_screen_category, 13);

  // A save holding category 99: the screen opens on the first page.
  int file = 0;
  size_t at = static_cast<size_t>(-1);
  for (; file < SAVE_FILE_COUNT && at == static_cast<size_t>(-1); ++file)
    at = save_block_offset(file, &records_screen_category);
  ASSERT_NE(at, static_cast<size_t>(-1));
  const std::string path = folder->file(save_file_path(file - 1));
  std::string bytes = qvtest::read_file(path);
  ASSERT_GE(bytes.size(), at + 4);
  const int32_t bad = 99;
  std::memcpy(&bytes[at], &bad, 4);
  qvtest::write_file(path, bytes);
  fresh_window();
  wait_pumps(100);
  load_game();
  ASSERT_EQ(load_failed, 0);  // the category is the screen's to check
  EXPECT_EQ(records_screen_category, 99);
  fresh_window();
  wait_pumps(3);
  close_window();
  run_screen(records_screen);
  EXPECT_EQ(records_screen_category, 0);
  EXPECT_EQ(records_screen_univ, 1);
  EXPECT_TRUE(saw_text("大学歴代5000mトップ10"));
}
