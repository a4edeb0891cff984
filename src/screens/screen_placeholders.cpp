// PLACEHOLDERS (see screen_placeholders.h).
#include "screens/screen_placeholders.h"

#include "frame/input.h"
#include "kit/kit.h"
#include "world/game_state.h"

namespace {

// Draws and presents the page, then polls until game_mode is MODE_QUIT, the back button is clicked
// (followed by click_pause) or screen_idle reports false.
void back_page(const char* name) {
  clear_frame();
  draw_back_button();
  put_text_fmt(100, 200, color_text(), font16, "%s（この画面は準備中です）", name);
  present_frame();
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    if (back_button_clicked()) {
      click_pause();
      return;
    }
    if (!screen_idle()) return;
  }
}

// Blocks in wait_for_press, then calls click_pause before returning.
void key_page(const char* name) {
  clear_frame();
  put_text_fmt(100, 200, color_text(), font16, "%s（準備中です）", name);
  put_text(100, 240, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
  click_pause();
}

}  // namespace

void koukou_roster_view_placeholder() { back_page("所属選手タイム一覧"); }

// Draws and presents only; the caller waits for the click on "戻る" at (10, 30).
void senshu_koukou_card_draw_placeholder() {
  clear_frame();
  put_text(10, 30, "戻る", color_link(), font16);
  put_text(100, 200, "高校時代の成績（この画面は準備中です）", color_text(), font16);
  present_frame();
}

void sandbox_edit_koukou_runner_placeholder() { key_page("能力編集"); }
void sandbox_edit_univ_runner_placeholder() { key_page("能力編集"); }
