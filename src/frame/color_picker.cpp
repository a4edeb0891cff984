/*
 * Shows a grid of colour tiles and lets the player pick one by clicking it or by typing its three
 * values, keeping the choice in picker_r, picker_g and picker_b. The screen is redrawn after each
 * change, and uniform_color_picker returns 1 on the confirm link or 0 on the back link, on quit or
 * when the input loop stops.
 */
#include "frame/frame.h"
#include "frame/input.h"
#include "kit/kit.h"
#include "world/game_state.h"

int32_t picker_r, picker_g, picker_b;

namespace {

// Eleven steps per channel (0 to 250 by 25) give 1331 tiles.
constexpr int kTiles = 11 * 11 * 11;

struct tile {
  int x, y, r, g, b;
};

// Tile k: r outer, g middle, b inner, each 0, 25, .., 250; rows of 51 tiles.
tile tile_at(int k) {
  tile t;
  // For k = 300: r = 2·25 = 50, g = (27 % 11)·25 = 125, b = 3·25 = 75, x = 45·20 = 900, y = 5·20 =
  // 100.
  t.r = (k / 121) * 25;
  t.g = (k / 11 % 11) * 25;
  t.b = (k % 11) * 25;
  t.x = (k % 51) * 20;
  t.y = (k / 51) * 20;
  return t;
}

void draw_picker() {
  clear_frame();
  for (int k = 0; k < kTiles; ++k) {
    tile t = tile_at(k);
    paint_rect(t.x, t.y, t.x + 20, t.y + 20, pack_color(t.r, t.g, t.b), 1);
  }
  put_text_default(300, 550, "上のタイルをクリックして色を選択できます", color_text());
  paint_rect(400, 600, 500, 700, pack_color(picker_r, picker_g, picker_b), 1);
  put_text_fmt_default(400, 730, color_text(), "現在の選択色 R=%d G=%d B=%d", picker_r, picker_g, picker_b);
  put_text_default(0, 600, "変更せずに戻る", color_link());
  put_text_default(750, 650, "決定", color_link());
  put_text_default(800, 730, "RGB数値入力", color_link());
  present_frame();
}

// The typed entry: three numbers 0..255 without cancel. Nothing is stored
// unless all three were entered.
bool typed_entry() {
  static const char* const asks[3] = {"Rの値を入力してください（0～255）", "Gの値を入力してください（0～255）",
                                      "Bの値を入力してください（0～255）"};
  int values[3];
  for (int i = 0; i < 3; ++i) {
    clear_frame();
    put_text_default(200, 730, asks[i], color_text());
    present_frame();
    int how = ENTRY_GONE;
    values[i] = prompt_number(200, 750, 255, 0, 0, &how);
    // Any ending but Enter drops the values typed so far.
    if (how != ENTRY_ENTERED) return false;
  }
  picker_r = values[0];
  picker_g = values[1];
  picker_b = values[2];
  return true;
}

}  // namespace

int uniform_color_picker() {
  for (;;) {
    draw_picker();
    screen_entry_handshake();
    bool redraw = false;
    while (!redraw) {
      if (game_mode == MODE_QUIT || click_in_rect(0, 600, 112, 616) == 1) return 0;
      if (click_in_rect(750, 650, 800, 666) == 1) return 1;
      if (click_in_rect(800, 730, 928, 746) == 1) {
        if (!typed_entry()) {
          game_mode = MODE_QUIT;  // only a closing window ends the entry without Enter
          return 0;
        }
        // Redraws so the swatch and text show the typed colour.
        redraw = true;
        break;
      }
      for (int k = 0; k < kTiles; ++k) {
        tile t = tile_at(k);
        if (click_in_rect(t.x, t.y, t.x + 20, t.y + 20) == 1) {
          picker_r = t.r;
          picker_g = t.g;
          picker_b = t.b;
          redraw = true;
          break;
        }
      }
      // Without a click, a false idle check ends the picker with 0.
      if (!redraw && !screen_idle()) return 0;
    }
  }
}
