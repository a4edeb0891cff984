// The uniform colour picker and the growth-type settings screen.
#include "frame/frame.h"
#include "frame/settings.h"
#include "frame_fixture.h"
#include "world/game_state.h"

using namespace kit_headless;

using PickerTest = FrameTest;

TEST_F(PickerTest, TilesTypedValuesAndTheTwoWaysOut) {
  start_kit();
  picker_r = picker_g = picker_b = 0;
  wait_pumps(1);
  click(80 + 20, 520 + 20);  // tile 1330's far corner: shared with no later tile
  wait_text("現在の選択色 R=250 G=250 B=250");
  click(20, 0);  // the edge shared by tiles 0 and 1 picks tile 0
  wait_text("現在の選択色 R=0 G=0 B=0");
  click(1010, 5);  // tile 50: r 0, g 100, b 150
  wait_text("現在の選択色 R=0 G=100 B=150");
  click_text("決定");
  EXPECT_EQ(uniform_color_picker(), 1);
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(picker_g, 100);
  EXPECT_EQ(picker_b, 150);

  const Frame* f = last_frame_with("上のタイルをクリックして色を選択できます");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->rects.size(), 1331u + 1u);  // the tiles and the swatch

  reset();
  wait_pumps(1);
  click_text("RGB数値入力");
  wait_text("Rの値を入力してください（0～255）");
  type("256\r255\r");
  wait_text("Gの値を入力してください（0～255）");
  type("\x1b" "1\r");  // no cancel: Escape does nothing
  wait_text("Bの値を入力してください（0～255）");
  type("2\r");
  wait_text("現在の選択色 R=255 G=1 B=2");
  click_text("変更せずに戻る");
  EXPECT_EQ(uniform_color_picker(), 0);
  EXPECT_FALSE(guard_tripped()) << guard_message();
  // Backing out keeps the colour for the next opening.
  EXPECT_EQ(picker_r, 255);
  EXPECT_EQ(picker_b, 2);
}

TEST_F(PickerTest, ClosingTheWindowDuringTheTypedEntryStoresNothing) {
  start_kit();
  picker_r = picker_g = picker_b = 7;
  wait_pumps(1);
  click_text("RGB数値入力");
  wait_text("Gの値を入力してください（0～255）");  // never comes: R is not entered
  type("12");
  EXPECT_EQ(uniform_color_picker(), 0);
  EXPECT_EQ(picker_r, 7);
  EXPECT_EQ(game_mode, MODE_QUIT);
}

using GrowthTest = FrameTest;

TEST_F(GrowthTest, RatesMustTotal100AndPowers400) {
  start_kit();
  settei_set_defaults(SETTEI_SEICHOU);
  wait_pumps(1);
  click(161, 151);  // pattern 0's rate
  wait_text("成長パターン 0 の選択率を変更します。");
  type("40\r");
  wait_text(" 40％");
  click(10, 40);
  wait_text("選択率の合計は100にしてください。現在合計が 90 になっています。");
  key(DIK_SPACE);
  wait_text("成長タイプを編集できます。");
  click(683, 150 + 30 * 11);  // pattern 11's powers
  wait_text("まずは1年生の時の成長力を1～397で入力願います");
  type("398\r397\r");
  wait_text("2年生の時の成長力を1～397で入力願います");
  type("1\r1\r2\r");
  wait_text("成長力の合計は400にしてください。合計が 401 になってました。");
  key(DIK_SPACE);
  wait_text("成長タイプを編集できます。");
  click(300, 150 + 30 * 12);  // pattern 12
  wait_text("まずは1年生の時の成長力");
  type("10\r");
  wait_text("2年生の時の成長力");
  type("20\r");
  wait_text("3年生の時の成長力");
  type("\x1b");
  wait_text("成長タイプを編集できます。");
  click(300, 150 + 30 * 13);
  wait_text("まずは1年生の時の成長力");
  type("100\r50\r50\r200\r");
  wait_text("成長タイプを編集できます。");
  click(161, 150 + 30 * 19);
  wait_text("成長パターン19 の選択率を変更します。");
  type("10\r");
  wait_text("成長タイプを編集できます。");
  click(10, 40);
  growth_type_settings();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(seichou_rate[0], 40);
  EXPECT_EQ(seichou_rate[19], 10);
  EXPECT_EQ(seichou_power[11][0], 100);  // 397, 1, 1, 2 was refused
  EXPECT_EQ(seichou_power[12][0], 100);  // Escape kept the whole row
  EXPECT_EQ(seichou_power[13][0], 100);
  EXPECT_EQ(seichou_power[13][3], 200);
  std::string file = read_file(folder->file("settei/seichouryokusettei.dat"));
  ASSERT_EQ(file.size(), 400u);
  EXPECT_EQ(file.substr(0, 4), i32_bytes({40}));
  EXPECT_EQ(file.substr(80 + 13 * 16, 16), i32_bytes({100, 50, 50, 200}));

  const Frame* f = last_frame_with("成長パターン 9");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->find("成長パターン 9")->y, 150 + 30 * 9);
}
