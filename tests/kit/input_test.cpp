// Keys, mouse, wheel, focus and the scripted window closing.
#include "kit/input.h"
#include "kit/internal.h"
#include "kit_fixture.h"

using InputTest = HeadlessKit;

namespace {

// Runs a screen loop until `stop` says so or the window goes.
template <class F>
void loop_until_gone(F pass) {
  while (pump_messages() == 0) {
    pass();
    sleep_ms(1);
  }
}

}  // namespace

TEST_F(InputTest, KeyTapsAreSeenOnceAndTheScriptEndClosesTheWindow) {
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_RETURN);
  int presses = 0;
  bool was_down = false;
  loop_until_gone([&] {
    bool down = key_state(DIK_RETURN);
    if (was_down && !down) ++presses;
    was_down = down;
  });
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(pump_messages(), -1);
  EXPECT_NE(any_input_state(7), 0);  // no window: never "all released"
  EXPECT_EQ(wait_for_press(), 0);
  EXPECT_EQ(wait_ms(200), -1);
}

TEST_F(InputTest, APressAndReleaseWithinOnePumpIsSeenUntilTheNextPump) {
  // A window may deliver a quick tap's press and release together.
  kit_headless::call([] {
    kit::input().key_down(DIK_RETURN);
    kit::input().key_up(DIK_RETURN);
    kit::input().mouse_down(MOUSE_LEFT);
    kit::input().mouse_up(MOUSE_LEFT);
  });
  kit_headless::wait_pumps(2);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(key_state(DIK_RETURN), 1);
  EXPECT_EQ(read_mouse_buttons(), MOUSE_LEFT);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(key_state(DIK_RETURN), 0);
  EXPECT_EQ(read_mouse_buttons(), 0);
}

TEST_F(InputTest, AnyInputIgnoresLockKeysAndWaitForPressNeedsAReleaseFirst) {
  kit_headless::key_down(DIK_CAPITAL);
  kit_headless::key_down(DIK_KANA);
  kit_headless::key_down(DIK_KANJI);
  kit_headless::key_down(DIK_A);  // held from the previous page
  kit_headless::wait_pumps(2);
  kit_headless::key_up(DIK_A);
  kit_headless::wait_pumps(2);
  kit_headless::mouse_down(MOUSE_RIGHT);
  kit_headless::mouse_up(MOUSE_RIGHT);
  ASSERT_EQ(pump_messages(), 0);
  ASSERT_EQ(pump_messages(), 0);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(any_input_state(7), 0) << "Caps Lock, Kana and Kanji never count";
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(any_input_state(7), 1);
  uint64_t before = kit_headless::pump_count();
  EXPECT_EQ(wait_for_press(), 4);  // ended by the mouse button, after A was released
  EXPECT_GE(kit_headless::pump_count() - before, 5u);
}

TEST_F(InputTest, WaitForPressSeesATapWithinOnePump) {
  // The tap comes in the very pump that would otherwise wait for a release;
  // then a tap of the mouse while a key from the previous page is still held.
  kit_headless::call([] {
    kit::input().key_down(DIK_SPACE);
    kit::input().key_up(DIK_SPACE);
  });
  kit_headless::key_down(DIK_A);
  kit_headless::wait_pumps(3);
  kit_headless::call([] {
    kit::input().mouse_down(MOUSE_LEFT);
    kit::input().mouse_up(MOUSE_LEFT);
  });
  kit_headless::wait_pumps(3);
  EXPECT_EQ(wait_for_press(), 1);
  ASSERT_EQ(pump_messages(), 0);  // A goes down
  EXPECT_EQ(wait_for_press(), 4);
  EXPECT_EQ(key_state(DIK_A), 1);
}

TEST_F(InputTest, WheelNotchesKeepTheRemainderAndDropItOnReversal) {
  struct Step {
    int delta;
    int notches;
  } steps[] = {{180, 1}, {60, 1}, {-30, 0}, {-100, -1}, {-240, -2}, {119, 0}, {1, 1}};
  for (const Step& s : steps) kit_headless::wheel(s.delta);
  for (const Step& s : steps) {
    ASSERT_EQ(pump_messages(), 0);
    EXPECT_EQ(read_wheel_notches(1), s.notches) << "after a delta of " << s.delta;
  }
}

TEST_F(InputTest, FocusLossIsReportedAndTheWindowStateIsKept) {
  ChangeWindowMode(1);
  kit_headless::focus(false);
  kit_headless::focus(true);
  EXPECT_EQ(window_is_active(), 1);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(window_is_active(), 0);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(window_is_active(), 1);
  EXPECT_EQ(is_windowed(), 1);
  ChangeWindowMode(0);
}

TEST_F(InputTest, AScriptedClickOnADrawnLabelCountsOnReleaseInsideItsBox) {
  // The screens' click test: a press inside the box, then the release read
  // while pumping; it counts only when the release is inside too.
  auto click_in = [](int x1, int y1, int x2, int y2) {
    int mx, my;
    auto inside = [&] { return mx >= x1 && mx <= x2 && my >= y1 && my <= y2; };
    read_mouse_position(&mx, &my);
    if (!(read_mouse_buttons() & MOUSE_LEFT) || !inside()) return 0;
    while (read_mouse_buttons() & MOUSE_LEFT) {
      if (pump_messages() != 0) return 0;
      sleep_ms(1);
      read_mouse_position(&mx, &my);
    }
    return inside() ? 1 : 0;
  };
  kit_headless::click_text("学校画面");
  kit_headless::mouse_move(60, 5);  // pressed on 選手画面, released on 学校画面
  kit_headless::mouse_down(MOUSE_LEFT);
  kit_headless::mouse_move(150, 5);
  kit_headless::mouse_up(MOUSE_LEFT);
  int green = pack_color(0, 200, 0);
  int clicks_school = 0, clicks_runner = 0;
  loop_until_gone([&] {
    clear_frame();
    put_text(50, 0, "選手画面", green, font16);
    put_text(130, 0, "学校画面", green, font16);
    present_frame();
    clicks_runner += click_in(50, 0, 114, 16);
    clicks_school += click_in(130, 0, 194, 16);
  });
  EXPECT_EQ(clicks_school, 1);  // the click on the label's centre
  EXPECT_EQ(clicks_runner, 0);  // the press that moved off its box
}

TEST_F(InputTest, GuardClosesTheWindowWhenAStepWaitsForever) {
  kit_headless::set_guard(1000, 0);
  kit_headless::click_text("決して描かれない");
  int passes = 0;
  loop_until_gone([&] { ++passes; });
  EXPECT_TRUE(kit_headless::guard_tripped());
  EXPECT_LE(passes, 1001);
}

TEST_F(InputTest, TheVirtualClockAdvancesWithWaitsSleepsAndPresents) {
  kit_headless::wait_pumps(10);
  int64_t t0 = kit_now_ms();
  EXPECT_EQ(wait_ms(200), 0);
  sleep_ms(1);
  for (int i = 0; i < 60; ++i) present_frame();
  EXPECT_EQ(kit_now_ms() - t0, 200 + 1 + 1000);
}

TEST(ScanCodes, WindowKeysMapToTheGameCodes) {
  // The window reports USB HID usage codes; every key the game reads, and the
  // lock keys that must never count as input.
  struct Case {
    int hid;
    int dik;
    const char* key;
  } cases[] = {
      {41, 1, "Escape"},     {31, 3, "2"},          {33, 5, "4"},         {34, 6, "5"},
      {35, 7, "6"},          {36, 8, "7"},          {37, 9, "8"},         {38, 10, "9"},
      {39, 11, "0"},         {42, 14, "Backspace"}, {20, 16, "Q"},        {26, 17, "W"},
      {8, 18, "E"},          {21, 19, "R"},         {23, 20, "T"},        {28, 21, "Y"},
      {19, 25, "P"},         {40, 28, "Enter"},     {224, 29, "left Ctrl"},
      {228, 157, "right Ctrl"}, {4, 30, "A"},       {22, 31, "S"},        {7, 32, "D"},
      {9, 33, "F"},          {10, 34, "G"},         {225, 42, "left Shift"},
      {229, 54, "right Shift"}, {29, 44, "Z"},      {25, 47, "V"},        {5, 48, "B"},
      {44, 57, "Space"},     {95, 71, "keypad 7"},  {96, 72, "keypad 8"}, {97, 73, "keypad 9"},
      {92, 75, "keypad 4"},  {93, 76, "keypad 5"},  {94, 77, "keypad 6"}, {90, 80, "keypad 2"},
      {98, 82, "keypad 0"},  {74, 199, "Home"},     {77, 207, "End"},     {82, 200, "Up"},
      {81, 208, "Down"},     {80, 203, "Left"},     {79, 205, "Right"},   {57, 58, "Caps Lock"},
      {136, 112, "Kana"},    {146, 112, "Katakana"}, {147, 112, "Hiragana"}, {148, 148, "Kanji"},
      {0, 0, "unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::dik_from_sdl(c.hid), c.dik) << c.key;
}
