// The high-school roster list: the 15 runners of one school with state, traits
// and best times, sorted by the shared roster_sort_key.
#include <cstdio>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/kit.h"
#include "screens/roster.h"
#include "world/world_tables.h"

using namespace roster_detail;

namespace {

// Fifteen rows: the cap on a school's listed runners and the number of list_row_ids slots that are
// reset on each draw.
constexpr int kRows = 15;

// koukou_list_head_clicked gives a negative key when no heading was hit. A hit sets the shared
// roster_sort_key and redraws at once. The loop ignores the result and runs the name test in the
// same pass.
bool heads_clicked(int32_t koukou) {
  const int key = koukou_list_head_clicked();
  if (key < 0) return false;
  roster_sort_key = key;
  koukou_roster_draw(koukou);
  click_pause();
  return true;
}

// Rows are 30 pixels apart from y 50, as koukou_roster_draw lays them out. An empty row holds -1,
// so a click on it ends the scan with false. A valid id opens the runner screen's high-school tab
// on that runner and his school.
bool name_clicked() {
  for (int r = 0; r < kRows; ++r) {
    const int y = 50 + 30 * r;
    if (click_in_rect(70, y, 198, y + 16) != 1) continue;
    const int32_t id = list_row_ids[r];
    if (id < 0 || id >= SENSHU_KOUKOU_COUNT) return false;
    shown_senshu_koukou = id;
    click_pause();
    game_mode = MODE_RUNNING;
    game_screen = SCREEN_RUNNER;
    runner_screen_tab = 0;
    shown_koukou = senshu_koukou_table[id].koukou_id;
    return true;
  }
  return false;
}

}  // namespace

void koukou_roster_draw(int32_t koukou) {
  clear_frame();
  char caption[64];
  const bool known = koukou >= 0 && koukou < KOUKOU_COUNT;
  std::snprintf(caption, sizeof caption, "%.12s高校の選手一覧画面です", known ? koukou_table[koukou].name : "");
  put_text(10, 550, caption, color_text(), font24);
  draw_back_button();
  koukou_list_heads_draw();

  // The school's runners in id order (a damaged table gives at most 15).
  int n = 0;
  // Only grades 1..3 count as runners. The n < kRows test keeps the sort arrays and list_row_ids
  // within 15 entries.
  for (int32_t id = 0; id < SENSHU_KOUKOU_COUNT && n < kRows; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.koukou_id != koukou || r.grade < 1 || r.grade > 3) continue;
    koukou_sort_ids[n] = id;
    koukou_sort_keys[n] = koukou_roster_key(id);
    ++n;
  }
  sort_ids_by_keys(koukou_sort_ids, koukou_sort_keys, n);
  draw_row_bands(kRows, 30);
  // Every row is reset first, so rows past n read as empty to name_clicked.
  for (int k = 0; k < kRows; ++k) list_row_ids[k] = -1;
  for (int k = 0; k < n; ++k) {
    list_row_ids[k] = koukou_sort_ids[k];
    draw_koukou_row(koukou_sort_ids[k], 50 + 30 * k);
  }
  present_frame();
}

// The school is fixed on entry. The loop ends when the window goes, on 戻る, when a runner is
// opened, or when screen_idle returns false.
void koukou_roster_view() {
  const int32_t koukou = shown_koukou;
  koukou_roster_draw(koukou);
  screen_entry_handshake();
  for (;;) {
    if (window_gone()) return;
    if (back_button_clicked()) return;
    heads_clicked(koukou);
    if (window_gone()) return;
    if (name_clicked()) return;
    if (!screen_idle()) return;
  }
}
