/*
 * Draws the season engine's message pages and waits for the player. Each one paints, presents the
 * frame, then blocks on input while pumping window messages, returning false once a press wait or
 * the pump reports the window gone.
 */
#include "season/season_pages.h"

#include "frame/input.h"
#include "kit/kit.h"
#include "world/game_state.h"

bool season_enter_message(int x, int y, const char* text) {
  clear_frame();
  put_text(x, y, text, color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) return false;
  return season_wait_enter();
}

bool season_wait_enter() {
  for (;;) {
    // While the window is inactive, typed characters are discarded instead of left queued.
    if (inactive_guard()) {
      flush_typed_chars();
    } else if (key_state(DIK_RETURN) == 1) {
      // Holding until Enter is released keeps one press from also satisfying the next Enter wait.
      while (key_state(DIK_RETURN) != 0) {
        if (pump_messages() == -1) return false;
        sleep_ms(1);
      }
      return true;
    }
    if (pump_messages() == -1) return false;
    sleep_ms(1);
  }
}

bool season_panel_message(const char* line1, const char* line2) {
  paint_rect(200, 350, 1000, 530, color_panel(), 1);
  if (line1) put_text(210, 360, line1, color_text(), font16);
  if (line2) put_text(210, 385, line2, color_text(), font16);
  put_text(500, 500, "Hit any key or click", color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) return false;
  wait_ms(400);
  return true;
}
