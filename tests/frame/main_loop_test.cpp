// game_main_root's dispatch and its error pages, the holiday display and the
// quit page.
#include "frame/frame.h"
#include "frame_fixture.h"
#include "kit/gamefs.h"
#include "world/game_state.h"
#include "world/save_load.h"

using namespace kit_headless;

using MainLoopTest = FrameTest;

TEST_F(MainLoopTest, InvalidModeShowsItsNumberAndEnds) {
  start_kit();
  game_mode = 3;
  wait_text("エラー: game_main_root内で想定外のmode3");
  key_down(DIK_SPACE);
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(game_mode, MODE_QUIT);
  const Frame* f = last_frame_with("想定外のmode3");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->find("想定外のmode3")->color, pack_color(255, 0, 0));
  EXPECT_EQ(f->find("想定外のmode3")->x, 140);
}

TEST_F(MainLoopTest, WindowGoneModeEndsLikeQuit) {
  start_kit();
  game_mode = MODE_WINDOW_GONE;
  uint64_t pumps = pump_count(), presents = present_count();
  game_main_root();
  EXPECT_EQ(game_mode, MODE_QUIT);
  EXPECT_EQ(pump_count(), pumps);  // returned at once: no page, no pump
  EXPECT_EQ(present_count(), presents);
}

TEST_F(MainLoopTest, UnknownScreenReportsAndReturnsToTheMenu) {
  start_kit();
  game_mode = MODE_RUNNING;
  game_screen = 77;
  wait_text("エラー: game_main_root内で想定外のscreen77");
  key(DIK_SPACE);
  wait_text("今のゲームに戻る");
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(game_screen, SCREEN_MENU);
  EXPECT_EQ(game_mode, MODE_QUIT);  // the window closed at the end of the script
}

TEST_F(MainLoopTest, HolidayDisplayAlternatesWithTurnsUntilEscape) {
  start_kit();
  ASSERT_TRUE(game_make_dirs("data/tenki"));  // the logs the turns write
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_HOLIDAY;
  game_year = 1;
  game_month = 4;
  game_day = 5;
  vacation_active = 1;
  vacation_until_year = 9;
  vacation_until_month = 3;
  wait_text("現在1年4月25日");  // two turns went by
  wait_text("9年3月までルンルン休暇中(ESCキーで中断)");
  key_down(DIK_ESCAPE);
  wait_text("ルンルン休暇を中断して復帰しました！");
  key_up(DIK_ESCAPE);
  key(DIK_SPACE);
  wait_text("進む(ENTER)＞＞");  // the news screen
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
}

TEST_F(MainLoopTest, QuitPageAtTheTitleSavesNothing) {
  start_kit();
  game_mode = MODE_TITLE;
  wait_pumps(1);
  click_text("終了");
  wait_text("本当に終了しますか？");
  click_text("やっぱり終了しない");
  wait_text("つづきから始める");
  click_text("終了");
  wait_text("本当に終了しますか？");
  click(150, 380);  // the box reaches x 160, beyond the label
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(game_mode, MODE_QUIT);
  const Frame* f = last_frame_with("本当に終了しますか？");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->has("なお、終了時にデータは自動保存されます。"));
  EXPECT_EQ(file_size(folder->file("save/save.dat")), -1);
}

TEST_F(MainLoopTest, AWindowClosedOnTheHolidayEndPageEndsTheGame) {
  start_kit();
  ASSERT_TRUE(game_make_dirs("data/tenki"));
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_HOLIDAY;
  game_year = 1;
  game_month = 4;
  game_day = 5;
  vacation_active = 1;
  vacation_until_year = 9;
  vacation_until_month = 3;
  wait_text("9年3月までルンルン休暇中(ESCキーで中断)");
  key_down(DIK_ESCAPE);
  wait_text("ルンルン休暇を中断して復帰しました！");  // the script ends here: the window closes on the page
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(game_mode, MODE_QUIT);
  EXPECT_EQ(vacation_active, 1);  // nothing after the page ran
  EXPECT_EQ(game_screen, SCREEN_HOLIDAY);
}
