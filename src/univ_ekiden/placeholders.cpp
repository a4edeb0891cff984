// Placeholders for routines that later work provides: the course page of the
// race about to be run (course pages of the live view) and the New-Year race
// rules.
#include "frame/input.h"
#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// Placeholder course page: the stages and their lengths; "戻る" closes it.
void course_info_ekiden() {
  auto draw = [] {
    clear_frame();
    draw_back_button();
    put_text(100, 18, "コース紹介", color_text(), font16);
    for (int k = 0; k < race_stage_count && k < MAX_STAGES; ++k)
      put_text_fmt(100, 60 + 20 * k, color_text(), font16, "%2d区 %d.%dkm", k + 1, course_rows[k] / 10,
                   course_rows[k] % 10);
    present_frame();
  };
  draw();
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
    if (back_button_clicked()) {
      click_pause();
      return;
    }
    if (!screen_idle()) return;
  }
}

