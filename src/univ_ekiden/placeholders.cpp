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

// New-Year race rules and pre-race pages: not built yet; the race runs without them.
bool ekiden01_prerace_pages_placeholder() { return true; }
bool ekiden01_start_dash_page_placeholder() { return true; }
void ekiden01_stage_ranking_placeholder(int) {}
double ekiden01_order_effects_placeholder(int, int, int, double row_time) { return row_time; }
void ekiden01_start_pack_placeholder() {}
bool ekiden01_order_fired_placeholder(int, int) { return false; }
