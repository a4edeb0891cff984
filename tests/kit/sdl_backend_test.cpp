// The window backend: open, draw, present, read the shown pixels back. It runs
// under SDL's dummy video driver unless the run names one (the CI run opens it
// on a virtual X display with SDL_VIDEODRIVER=x11); a named driver that does
// not start fails the test instead of skipping it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"

TEST(SdlBackend, PresentsTheFramebufferIntoAWindow) {
  const bool driver_named = std::getenv("SDL_VIDEODRIVER") != nullptr;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // The window's pixels go to the display as images, not through a GL context:
  // the GL driver library is unloaded at the end, before the leak check, and
  // the blocks it keeps would be reported from an unknown module.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  kit_headless::use(false);
  set_screen_mode(1024, 768, 16, 60);
  set_window_title("Quorvantel");
  ChangeWindowMode(1);
  set_close_button_closes(0);  // as the game runs in a window
  if (kit_start() != 0) {
    if (driver_named) FAIL() << "the video driver " << std::getenv("SDL_VIDEODRIVER") << " did not start";
    GTEST_SKIP() << "no SDL video driver available";
  }
  int font16 = CreateFontToHandle(nullptr, 16, -1);
  clear_frame();
  paint_rect(100, 100, 200, 150, pack_color(0, 50, 0), 1);
  put_text(300, 300, "駅伝", pack_color(200, 200, 200), font16);
  present_frame();
  EXPECT_EQ(pump_messages(), 0);
  std::vector<uint32_t> px(1024 * 768);
  ASSERT_TRUE(kit::kit_read_screen(px.data()));
  EXPECT_EQ(px[120 * 1024 + 150] & 0xFFFFFF, 0x003200u);
  EXPECT_EQ(px[150 * 1024 + 200] & 0xFFFFFF, 0u);
  int lit = 0;
  for (int y = 300; y < 316; ++y)
    for (int x = 300; x < 332; ++x) lit += (px[y * 1024 + x] & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 30);
  // The 60 Hz pacing: ten presents take at least about 150 ms.
  int64_t t0 = kit_now_ms();
  for (int i = 0; i < 10; ++i) present_frame();
  EXPECT_GE(kit_now_ms() - t0, 140);
  // wait_ms returns after the whole time, not a sleep step early.
  t0 = kit_now_ms();
  EXPECT_EQ(wait_ms(30), 0);
  EXPECT_GE(kit_now_ms() - t0, 30);
  // The input method takes the keys only while a field is typing: with it on,
  // a Japanese input mode would swallow the letter keys the screens read.
  EXPECT_FALSE(kit::kit_text_input_active());
  int field = text_field_new(12, 1, 0, 0, 0, 0);
  text_field_focus(field);
  EXPECT_TRUE(kit::kit_text_input_active());
  text_field_free(field);
  EXPECT_FALSE(kit::kit_text_input_active());
  // With the close button switched off, a termination signal still ends the
  // program: the window reports itself gone.
  std::raise(SIGTERM);
  EXPECT_EQ(pump_messages(), -1);
  kit_end();
  set_close_button_closes(1);
}
