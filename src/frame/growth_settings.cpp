/*
 * Lets the player edit the growth patterns, each a selection rate (seichou_rate) and four yearly
 * powers (seichou_power), drawn as a table by draw_table. growth_type_settings polls the table's
 * click boxes. A rate cell runs edit_rate, which stores the typed value at once. A power cell runs
 * edit_powers, which asks the four years in turn and stores them only when they total 400. The
 * rates are checked against 100 and written with settei_write only on leaving by 戻る. When an entry
 * reports the window gone, the editor returns at once.
 */
#include "frame/frame.h"
#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "world/game_state.h"

namespace {

// Left edges of the four year columns; the power click box 260..684 spans all of them.
constexpr int kPowerX[4] = {260, 380, 500, 620};

int row_y(int p) { return 150 + 30 * p; }

// The table. edit_row -1: browsing colours. Otherwise everything grey except
// the label of edit_row and its field edit_field (0 the rate, 1..4 a year),
// which are red; `typed` (when given) shows the powers typed so far for the
// first `typed_count` years of edit_row.
void draw_table(int edit_row, int edit_field, const int32_t* typed, int typed_count) {
  int grey = color_text(), green = color_link(), red = color_error();
  bool browsing = edit_row < 0;
  clear_frame();
  put_text(10, 40, "戻る", browsing ? green : grey, font16);
  put_text(10, 80, "成長タイプを編集できます。編集後の内容は新入生から反映されます。", grey, font16);
  put_text(160, 120, "選択率", grey, font16);
  static const char* const heads[4] = {"1年時成長力", "2年時成長力", "3年時成長力", "4年時成長力"};
  for (int y = 0; y < 4; ++y) put_text(kPowerX[y], 120, heads[y], grey, font16);
  for (int p = 0; p < GROWTH_PATTERNS; ++p) {
    int y = row_y(p);
    // Bands of 30 pixels, starting 7 above the text, match the row pitch, so every other row is
    // shaded.
    if (p % 2 == 0) paint_rect(0, y - 7, 1023, y + 23, color_panel(), 1);
    bool editing = p == edit_row;
    put_text_fmt(10, y, editing ? red : grey, font16, "成長パターン%2d", p);
    int value_color = browsing ? green : grey;
    put_text_fmt(160, y, editing && edit_field == 0 ? red : value_color, font16, "%3d％", seichou_rate[p]);
    for (int k = 0; k < 4; ++k) {
      // Years already typed replace the stored powers of the edited row: with typed_count 2, the
      // first two columns show the new values and the last two the old ones.
      int32_t v = (editing && typed && k < typed_count) ? typed[k] : seichou_power[p][k];
      put_text_fmt(kPowerX[k], y, editing && edit_field == k + 1 ? red : value_color, font16, "%3d", v);
    }
  }
}

// A value typed with cancel allowed: 1 entered, 0 cancelled, -1 the entry
// ended without Enter or Escape (the window is going away).
int ask(int max, int min, int32_t* value) {
  int how = ENTRY_GONE;
  int v = prompt_number(100, 90, max, min, 1, &how);
  if (how == ENTRY_ENTERED) {
    *value = v;
    return 1;
  }
  return how == ENTRY_CANCELLED ? 0 : -1;
}

void total_message(const char* format, int total) {
  clear_frame();
  put_text_fmt(200, 300, color_text(), font16, format, total);
  put_text(300, 400, "Hit any key", color_text(), font16);
  present_frame();
  wait_for_press();
}

// false when the window went away.
bool edit_rate(int p) {
  draw_table(p, 0, nullptr, 0);
  put_text_fmt(10, 30, color_text(), font16, "成長パターン%2d の選択率を変更します。", p);
  put_text(10, 60, "0～100で入力願います(ENTERで確定、ESCでキャンセル)", color_text(), font16);
  present_frame();
  int32_t v = 0;
  int r = ask(100, 0, &v);
  if (r == 1) seichou_rate[p] = v;
  return r >= 0;
}

bool edit_powers(int p) {
  static const char* const asks[4] = {
      "まずは1年生の時の成長力を1～397で入力願います(ENTERで確定、ESCでキャンセル)",
      "2年生の時の成長力を1～397で入力願います(ENTERで確定、ESCでキャンセル)",
      "3年生の時の成長力を1～397で入力願います(ENTERで確定、ESCでキャンセル)",
      "4年生の時の成長力を1～397で入力願います(ENTERで確定、ESCでキャンセル)"};
  int32_t typed[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    draw_table(p, k + 1, typed, k);
    put_text_fmt(10, 30, color_text(), font16,
                 "成長パターン%2d の成長力を変更します。1年から4年の合計で400になるようにしてください。", p);
    put_text(10, 60, asks[k], color_text(), font16);
    present_frame();
    // 397 is the most one year can take while the other three keep at least 1: 397 + 1 + 1 + 1 =
    // 400.
    int r = ask(397, 1, &typed[k]);
    // Escape ends the edit with nothing stored and the table redrawn; a gone entry returns false.
    if (r <= 0) return r == 0;
  }
  int total = typed[0] + typed[1] + typed[2] + typed[3];
  // All four are stored together or none: 100, 100, 100 and 90 total 390, which shows the message
  // and keeps the old powers.
  if (total == 400) {
    for (int k = 0; k < 4; ++k) seichou_power[p][k] = typed[k];
  } else {
    total_message("成長力の合計は400にしてください。合計が %d になってました。", total);
  }
  return true;
}

}  // namespace

void growth_type_settings() {
  for (;;) {
    draw_table(-1, -1, nullptr, 0);
    present_frame();
    bool redraw = false;
    while (!redraw) {
      if (click_in_rect(10, 40, 58, 56) == 1) {
        int total = 0;
        // Rates totalling 95, say, keep the player here with the message instead of saving.
        for (int32_t r : seichou_rate) total += r;
        if (total == 100) {
          settei_write(SETTEI_SEICHOU);
          return;
        }
        total_message("選択率の合計は100にしてください。現在合計が %d になっています。", total);
        redraw = true;
        break;
      }
      for (int p = 0; p < GROWTH_PATTERNS && !redraw; ++p) {
        if (click_in_rect(160, row_y(p), 224, row_y(p) + 16) == 1) {
          if (!edit_rate(p)) return;
          redraw = true;
        }
      }
      // A click on any year column edits the whole row, starting from year 1.
      for (int p = 0; p < GROWTH_PATTERNS && !redraw; ++p) {
        if (click_in_rect(260, row_y(p), 684, row_y(p) + 16) == 1) {
          if (!edit_powers(p)) return;
          redraw = true;
        }
      }
      if (!redraw && !screen_idle()) return;
    }
  }
}
