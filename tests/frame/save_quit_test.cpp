// Quitting a running game saves it first; a save that cannot be written keeps
// the player in the game.
#include <filesystem>

#include "frame/frame.h"
#include "frame_fixture.h"
#include "world/game_state.h"
#include "world/save_load.h"

using namespace kit_headless;

using FrameSave = FrameTest;

TEST_F(FrameSave, QuitDuringAGameSavesEveryFileThenEnds) {
  start_kit();
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_MENU;
  wait_pumps(1);
  click_text("終了");
  wait_text("なお、終了時にデータは自動保存されます。");
  click_text("本当に終了");
  wait_pumps(50);  // the window stays open while the save is written
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(game_mode, MODE_QUIT);
  EXPECT_EQ(save_failed, 0);
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    EXPECT_EQ(file_size(folder->file(save_file_path(f))), static_cast<long long>(save_file_size(f)))
        << save_file_path(f);
}

TEST_F(FrameSave, FailedSaveKeepsTheGameRunning) {
  start_kit();
  // A file where the save folder should be: nothing can be written there.
  write_file(folder->file("save"), "not a folder");
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_MENU;
  wait_pumps(1);
  click_text("終了");
  wait_text("本当に終了しますか？");
  click_text("本当に終了");
  wait_text("セーブに失敗しました");
  key(DIK_SPACE);
  wait_text("今のゲームに戻る");
  game_main_root();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(save_failed, 1);
  EXPECT_TRUE(saw_text("今のゲームに戻る"));
}
