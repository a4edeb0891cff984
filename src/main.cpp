// A small page of the kit until the program frame takes over.
#include "kit/kit.h"

int main() {
  set_screen_mode(1024, 768, 16, 60);
  set_window_title("Quorvantel");
  ChangeWindowMode(1);
  set_close_button_closes(1);
  if (set_kit_log(0) == -1 || kit_start() == -1) return -1;
  set_draw_target(-2);
  set_cursor_shown(1);
  int font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
  int font40 = CreateFontToHandle(nullptr, 40, 3, -1, -1, -1, 0, -1);
  int grey = pack_color(200, 200, 200), green = pack_color(0, 200, 0);
  for (;;) {
    clear_frame();
    put_text(435, 30, "Quorvantel", grey, font40);
    put_text(100, 200, "駅伝部の監督として大学と高校を率いる。", grey, font16);
    put_text(100, 240, "終了", green, font16);
    present_frame();
    int x, y;
    read_mouse_position(&x, &y);
    if (pump_messages() != 0) break;
    if (key_state(DIK_ESCAPE)) break;
    if ((read_mouse_buttons() & MOUSE_LEFT) && x >= 100 && x <= 132 && y >= 240 && y <= 256) break;
    sleep_ms(1);
  }
  kit_end();
  return 0;
}
