// The university roster list (所属選手タイム一覧): the runner list of one
// university with its name links and the player's training boxes.
#include <functional>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/kit.h"
#include "screens/roster.h"
#include "screens/runner_screen.h"
#include "world/world_tables.h"

using namespace roster_detail;

namespace {

// A click on a runner's name: opens him on the runner screen.
bool name_clicked() {
  for (int r = 0; r < univ_list_rows_on_page(); ++r) {
    const int y = univ_list_row_y(r);
    if (click_in_rect(70, y, 198, y + 16) != 1) continue;
    const int32_t id = univ_list_row_runner(r);
    if (id < 0) return false;
    shown_senshu_univ = id;
    click_pause();
    game_mode = MODE_RUNNING;
    game_screen = SCREEN_RUNNER;
    runner_screen_tab = 1;
    shown_univ = senshu_univ_table[id].univ_id;
    return true;
  }
  return false;
}

// The training boxes of the player's runners, stepped while a button is held.
void training_boxes(int32_t univ) {
  for (int r = 0; r < univ_list_rows_on_page(); ++r) {
    const int32_t id = univ_list_row_runner(r);
    if (id < 0) continue;
    const int y = univ_list_row_y(r);
    if (mouse_down_in_rect(300, y, 330, y + 16) == 1) {
      click_pause();
      training_cycle_forward(senshu_univ_table[id].training_target, tokkun_type[id]);
      univ_roster_draw(univ);
    }
    if (mouse_down_in_rect(300, y, 330, y + 16) == 2) {
      click_pause();
      training_cycle_back(senshu_univ_table[id].training_target, tokkun_type[id]);
      univ_roster_draw(univ);
    }
  }
}

}  // namespace

void univ_roster_draw(int32_t univ) {
  clear_frame();
  draw_back_button();
  univ_list_draw(univ);
  present_frame();
}

void univ_roster_view() {
  const int32_t univ = shown_univ;
  if (roster_page < 0 || roster_page > 1) roster_page = 0;
  univ_roster_draw(univ);
  screen_entry_handshake();
  for (;;) {
    if (window_gone()) return;
    if (back_button_clicked()) return;
    univ_list_controls([univ] { univ_roster_draw(univ); });
    if (window_gone()) return;
    if (new_game_setup == 0) {
      if (name_clicked()) return;
      if (univ == player_univ) training_boxes(univ);
    }
    if (!screen_idle()) return;
  }
}
