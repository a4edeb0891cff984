// The four input routines every screen uses, driven by scripted input.
#include <vector>

#include "frame/input.h"
#include "frame_fixture.h"
#include "kit/input.h"
#include "world/game_state.h"

namespace {

// The routines are called directly, with no program loop, so the kit is started here.
class InputRoutines : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    start_kit();
  }
};

template <class F>
void loop_until_gone(F pass) {
  // Calls `pass` once per pump until `pump_messages` reports nonzero.
  while (pump_messages() == 0) {
    pass();
    sleep_ms(1);
  }
}

}  // namespace

TEST_F(InputRoutines, ClickOnADrawnLabelCountsOnReleaseInsideItsBox) {
  std::vector<int> results;
  kit_headless::click_text("新規スタート");
  kit_headless::mouse_move(300, 300);  // pressed inside, released outside: no click
  kit_headless::mouse_down(MOUSE_LEFT);
  kit_headless::mouse_move(500, 500);
  kit_headless::mouse_up(MOUSE_LEFT);
  // The box is 300..395 by 300..316 with inclusive edges, so the bottom-right pixel still counts.
  kit_headless::click(300 + 95, 300 + 16);  // the inclusive corner counts
  // A right-button click inside the box gives 2.
  kit_headless::click(310, 305, MOUSE_RIGHT);
  loop_until_gone([&] {
    clear_frame();
    put_text(300, 300, "新規スタート", pack_color(0, 200, 0), font16);
    present_frame();
    if (int r = click_in_rect(300, 300, 395, 316)) results.push_back(r);
  });
  // The drag out of the box gives nothing. The label click and the corner click each give 1, and
  // the right click gives 2.
  EXPECT_EQ(results, (std::vector<int>{1, 1, 2}));
  EXPECT_FALSE(kit_headless::guard_tripped());
}


TEST_F(InputRoutines, ButtonsHeldAndKeysPressedFollowTheScreenRules) {
  // Both buttons held with the pointer outside: the left decides, so 0 even
  // though the right is down too; inside, the left gives 1.
  kit_headless::mouse_move(10, 10);
  kit_headless::mouse_down(MOUSE_LEFT);
  kit_headless::mouse_down(MOUSE_RIGHT);
  // Three pumps so both presses are taken in before the queries.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(mouse_down_in_rect(100, 100, 200, 200), 0);
  EXPECT_EQ(mouse_down_in_rect(0, 0, 20, 20), 1);
  kit_headless::mouse_up(MOUSE_LEFT);
  ASSERT_EQ(pump_messages(), 0);
  // With only the right button down, the same box now answers 2.
  EXPECT_EQ(mouse_down_in_rect(0, 0, 20, 20), 2);
  // Clears the script and input before the key part.
  kit_headless::reset();
  kit_headless::key_down(DIK_RETURN);
  kit_headless::wait_pumps(5);
  kit_headless::key_up(DIK_RETURN);
  kit_headless::wait_pumps(1);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(key_held(DIK_RETURN), 1);
  uint64_t before = kit_headless::pump_count();
  // `key_pressed` pumps by itself until the key is released, which is at least the 5 pumps it was
  // held for.
  EXPECT_EQ(key_pressed(DIK_RETURN), 1);  // counted only after the release
  EXPECT_GE(kit_headless::pump_count() - before, 5u);
  // No new press was queued, so a second call gives 0.
  EXPECT_EQ(key_pressed(DIK_RETURN), 0);
}


TEST_F(InputRoutines, AnInactiveWindowReportsNothingAndDropsTypedCharacters) {
  ChangeWindowMode(1);
  kit_headless::focus(false);
  kit_headless::type("abc");
  kit_headless::click(50, 50);
  kit_headless::key_down(DIK_RETURN);
  int seen = 0;
  loop_until_gone([&] {
    seen += click_in_rect(0, 0, 100, 100) + key_pressed(DIK_RETURN) + key_held(DIK_RETURN) +
            mouse_down_in_rect(0, 0, 100, 100);
  });
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(kit::input().entry.empty());
  // Restores the window mode for the tests that follow.
  ChangeWindowMode(0);
}


TEST_F(InputRoutines, AWindowClosingDuringAClickWaitEndsIt) {
  // Running mode is needed here, because the close is expected to switch `game_mode` to
  // `MODE_WINDOW_GONE`.
  game_mode = MODE_RUNNING;
  kit_headless::mouse_move(5, 5);
  kit_headless::mouse_down(MOUSE_LEFT);
  kit_headless::close_window();
  ASSERT_EQ(pump_messages(), 0);
  ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(click_in_rect(0, 0, 10, 10), 0);
  EXPECT_EQ(game_mode, MODE_WINDOW_GONE);
  // Restored so later code in the same test process starts at the title.
  game_mode = MODE_TITLE;
}

