/*
 * Shared colours, the mouse and keyboard primitives every screen polls, and the top bar.
 * click_in_rect and the wait helpers refresh the globals mouse_buttons, mouse_x and mouse_y on
 * each read. wait_button_release and key_pressed set game_mode to MODE_WINDOW_GONE when pumping
 * fails, while screen_idle sets MODE_QUIT; window_gone accepts both. The four input routines first
 * ask inactive_guard, which ignores input on an inactive window. The kTopBar table gives both the
 * drawn labels and their click boxes, and top_bar_exit maps a clicked label to game_screen.
 */
#include "frame/input.h"

#include "kit/kit.h"
#include "world/game_state.h"
#include "world/world_tables.h"

int color_text() { return pack_color(200, 200, 200); }
int color_link() { return pack_color(0, 200, 0); }
int color_error() { return pack_color(255, 0, 0); }
int color_panel() { return pack_color(0, 50, 0); }
int color_highlight() { return pack_color(255, 255, 0); }
int color_dim() { return pack_color(100, 100, 100); }
int color_black() { return pack_color(0, 0, 0); }

// True only in windowed mode: a full-screen window is never guarded.
bool inactive_guard() { return window_is_active() != 1 && is_windowed() != 0; }
bool window_gone() { return game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE; }

namespace {

// Inclusive on every edge, so (x2, y2) itself counts.
bool inside(int x1, int y1, int x2, int y2, int x, int y) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }

// Waits while `bit` stays down; false when the window went away meanwhile.
bool wait_button_release(int bit) {
  // Read once before looping, so the position is current even when the button was already up.
  mouse_buttons = read_mouse_buttons();
  read_mouse_position(&mouse_x, &mouse_y);
  while (mouse_buttons & bit) {
    if (pump_messages() == -1) {
      game_mode = MODE_WINDOW_GONE;
      return false;
    }
    sleep_ms(1);
    mouse_buttons = read_mouse_buttons();
    read_mouse_position(&mouse_x, &mouse_y);
  }
  return true;
}

}  // namespace

// The left button is tested first, so with both buttons down inside the box it reports 1.
int click_in_rect(int x1, int y1, int x2, int y2) {
  if (inactive_guard()) return 0;
  mouse_buttons = read_mouse_buttons();
  read_mouse_position(&mouse_x, &mouse_y);
  int pressed = mouse_buttons;
  if ((pressed & MOUSE_LEFT) && inside(x1, y1, x2, y2, mouse_x, mouse_y)) {
    if (!wait_button_release(MOUSE_LEFT)) return 0;
    // The pointer is checked again after release: pressing inside and letting go outside returns
    // 0.
    return inside(x1, y1, x2, y2, mouse_x, mouse_y) ? 1 : 0;
  }
  if ((pressed & MOUSE_RIGHT) && inside(x1, y1, x2, y2, mouse_x, mouse_y)) {
    if (!wait_button_release(MOUSE_RIGHT)) return 0;
    return inside(x1, y1, x2, y2, mouse_x, mouse_y) ? 2 : 0;
  }
  return 0;
}

// While guarded, typed characters are flushed so they are not taken once the window is active
// again.
int key_pressed(int code) {
  if (inactive_guard()) {
    flush_typed_chars();
    return 0;
  }
  if (key_state(code) != 1) return 0;
  // Blocks until release, so one press yields one 1.
  while (key_state(code) != 0) {
    if (pump_messages() == -1) {
      game_mode = MODE_WINDOW_GONE;
      return 0;
    }
    sleep_ms(1);
  }
  return 1;
}

int mouse_down_in_rect(int x1, int y1, int x2, int y2) {
  if (inactive_guard()) return 0;
  mouse_buttons = read_mouse_buttons();
  read_mouse_position(&mouse_x, &mouse_y);
  if (mouse_buttons & MOUSE_LEFT) {
    read_mouse_position(&mouse_x, &mouse_y);
    return inside(x1, y1, x2, y2, mouse_x, mouse_y) ? 1 : 0;
  }
  if (mouse_buttons & MOUSE_RIGHT) {
    read_mouse_position(&mouse_x, &mouse_y);
    return inside(x1, y1, x2, y2, mouse_x, mouse_y) ? 2 : 0;
  }
  return 0;
}

int key_held(int code) {
  if (inactive_guard()) {
    flush_typed_chars();
    return 0;
  }
  return key_state(code);
}

// Two phases: first until the combined input state reads zero, then until it reads non-zero.
// Either loop ends early once pumping stops returning 0.
void screen_entry_handshake() {
  while (pump_messages() == 0 && any_input_state(7) != 0) sleep_ms(1);
  while (pump_messages() == 0 && any_input_state(7) == 0) sleep_ms(1);
}

void click_pause() { wait_ms(200); }

bool screen_idle() {
  sleep_ms(1);
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

bool wait_enter_up() {
  while (key_held(DIK_RETURN) != 0)
    if (!screen_idle()) return false;
  return true;
}

// For x 100 and a text 48 pixels wide it returns 148.
int draw_label(int x, int y, const char* text, int color) {
  put_text(x, y, text, color, font16);
  return x + text_width(text, font16);
}

int label_clicked(int x, int y, const char* text) {
  return click_in_rect(x, y, x + text_width(text, font16), y + 16);
}

void draw_back_button() { put_text(0, 18, "戻る", color_link(), font16); }
bool back_button_clicked() { return click_in_rect(0, 18, 50, 34) == 1; }

// The page must be presented before the handshake starts waiting.
void run_back_page() {
  present_frame();
  wait_back_button();
}

void wait_back_button() {
  screen_entry_handshake();
  for (;;) {
    // Checked before each poll, so a page opened after the game ended returns at once.
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
    if (back_button_clicked()) return;
    if (!screen_idle()) return;
  }
}

void message_panel(int x1, int y1, int x2, int y2, int text_x, int first_y, int line_step, const char* const* lines,
                   int line_count, int hit_y) {
  paint_rect(x1, y1, x2, y2, color_panel(), 1);
  // A null line is skipped but keeps its slot, leaving a gap.
  for (int i = 0; i < line_count; ++i)
    if (lines[i]) put_text(text_x, first_y + i * line_step, lines[i], color_text(), font16);
  put_text(text_x, hit_y, "Hit any key or click", color_text(), font16);
  present_frame();
  wait_for_press();
  wait_ms(400);
}

void message_panel_standard(const char* line1, const char* line2) {
  const char* lines[2] = {line1, line2};
  // With line2 null, only one line is drawn, at y 180; a second line goes at y 215.
  message_panel(280, 170, 800, 270, 300, 180, 35, lines, line2 ? 2 : 1, 245);
}

void full_page_message(int x, int y, const char* message) {
  clear_frame();
  put_text(x, y, message, color_text(), font16);
  present_frame();
  wait_for_press();
}

void wait_enter_release() {
  if (vacation_active == 1) return;
  for (;;) {
    if (inactive_guard()) {
      flush_typed_chars();
    } else if (key_state(DIK_RETURN) == 1) {
      while (key_state(DIK_RETURN) != 0) {
        if (pump_messages() == -1) return;
        sleep_ms(1);
      }
      return;
    }
    if (pump_messages() == -1) return;
    sleep_ms(1);
  }
}

namespace {
struct top_bar_label {
  const char* text;
  int x, x2;
};
// x to x2 is each label's click box, on the row from y 0 to 16.
const top_bar_label kTopBar[TOP_BAR_COUNT] = {
    {"MENU", 0, 32},         {"選手画面", 50, 114},  {"学校画面", 130, 194}, {"前回大会", 210, 274},
    {"記録画面", 290, 354},  {"監督実績", 730, 794}, {"ニュース", 810, 874}, {"進む(ENTER)＞＞", 890, 1023},
};
}  // namespace

void draw_top_bar(int shown) {
  for (int i = 0; i < TOP_BAR_COUNT; ++i)
    put_text(kTopBar[i].x, 0, kTopBar[i].text, i == shown ? color_text() : color_link(), font16);
}

bool top_bar_exit(int shown) {
  // The -1 slots belong to 監督実績 and 進む, which are skipped or handled before the lookup.
  static const int32_t kScreens[TOP_BAR_COUNT] = {SCREEN_MENU,    SCREEN_RUNNER, SCREEN_SCHOOL, SCREEN_LAST_RACE,
                                                  SCREEN_RECORDS, -1,            SCREEN_NEWS,   -1};
  for (int i = 0; i < TOP_BAR_COUNT; ++i) {
    if (i == shown || i == TOP_BAR_COACH_CAREER || (i == TOP_BAR_NEXT && shown == TOP_BAR_NEWS)) continue;
    const bool clicked = click_in_rect(kTopBar[i].x, 0, kTopBar[i].x2, 16) == 1;
    if (i == TOP_BAR_NEXT) {
      // 進む is taken on a click or on Enter pressed and released.
      if (!clicked && key_pressed(DIK_RETURN) != 1) continue;
      click_pause();
      if (entry_screen_open == 1) game_mode = MODE_PROCESS_TURN;
      else game_screen = SCREEN_NEWS;
      return true;
    }
    if (!clicked) continue;
    click_pause();
    game_screen = kScreens[i];
    if (i == TOP_BAR_RUNNER) {
      // Each id is range-checked; an out-of-range one leaves shown_univ or shown_koukou unchanged.
      if (shown_senshu_univ >= 0 && shown_senshu_univ < SENSHU_UNIV_COUNT) {
        const int32_t u = senshu_univ_table[shown_senshu_univ].univ_id;
        if (u >= 0 && u < UNIV_COUNT) shown_univ = u;
      }
      if (shown_senshu_koukou >= 0 && shown_senshu_koukou < SENSHU_KOUKOU_COUNT) {
        const int32_t k = senshu_koukou_table[shown_senshu_koukou].koukou_id;
        if (k >= 0 && k < KOUKOU_COUNT) shown_koukou = k;
      }
    }
    return true;
  }
  return false;
}

int top_bar_clicked(int shown) {
  for (int i = 0; i < TOP_BAR_COUNT; ++i)
    if (i != shown && click_in_rect(kTopBar[i].x, 0, kTopBar[i].x2, 16) == 1) return i;
  // Enter is read only after no label was clicked.
  if (shown != TOP_BAR_NEXT && key_pressed(DIK_RETURN)) return TOP_BAR_NEXT;
  return TOP_BAR_NONE;
}
