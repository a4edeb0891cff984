// The input routines every screen reads the mouse and keyboard through, and
// the shared pieces of the screen frame: colours, the entry wait, the pause
// after an action, the back label and the message forms.
#pragma once

// ---- colours of the screen frame (pack_color values) -------------------------
int color_text();       // grey (200, 200, 200): body text
int color_link();       // green (0, 200, 0): clickable labels
int color_error();      // red (255, 0, 0)
int color_panel();      // dark green (0, 50, 0): panels and row highlights
int color_highlight();  // yellow (255, 255, 0)
int color_dim();        // (100, 100, 100)
int color_black();

// ---- the four input routines --------------------------------------------------
// 1 left click, 2 right click inside (x1, y1)-(x2, y2) inclusive, counted on
// release with the pointer still inside; 0 otherwise.
int click_in_rect(int x1, int y1, int x2, int y2);
// 1 when the key was down and has now been released.
int key_pressed(int code);
// 1 / 2 while the left / right button is down inside the box; no waiting.
int mouse_down_in_rect(int x1, int y1, int x2, int y2);
// 1 while the key is down; no waiting.
int key_held(int code);
// True while input must be ignored: a window that is not the active one.
bool inactive_guard();
// True once the game must unwind: the player quit or the window went away.
bool window_gone();

// ---- the screen loop ------------------------------------------------------------
// Waits until everything is released, then for the next press (not consumed).
void screen_entry_handshake();
// The 200 ms pause after a handled click or key.
void click_pause();
// One idle pass of a screen loop: sleep 1 ms and pump; false (and game_mode 1)
// when the window is gone.
bool screen_idle();
// After a typed entry: waits only while the Enter that ended it is still down;
// false (and game_mode 1) when the window is gone.
bool wait_enter_up();

// ---- labels -----------------------------------------------------------------------
// Draws a label in `font16` and returns its click box's right edge (x + advance).
int draw_label(int x, int y, const char* text, int color);
// A left click on a label drawn at (x, y) with its own advance as the box width.
int label_clicked(int x, int y, const char* text);
// The green "戻る" at (0, 18), box (0, 18)-(50, 34).
void draw_back_button();
bool back_button_clicked();
// On a presented page with its back button: runs the entry handshake and waits
// until 戻る is clicked or the game must end.
void wait_back_button();
// A page drawn with its back button: presents it, then wait_back_button.
void run_back_page();

// ---- messages ----------------------------------------------------------------------
// A dark-green panel over the current page: box (x1, y1)-(x2, y2), the lines at
// (text_x, first_y) every line_step pixels, "Hit any key or click" at hit_y;
// then wait for a press and pause 400 ms.
void message_panel(int x1, int y1, int x2, int y2, int text_x, int first_y, int line_step, const char* const* lines,
                   int line_count, int hit_y);
// The race-announcement panel (280, 170)-(800, 270) with up to two lines.
void message_panel_standard(const char* line1, const char* line2 = nullptr);
// A cleared page with the message at (x, y) in grey font16, then a key press.
void full_page_message(int x, int y, const char* message);
// After a "(Hit Enter Key)" message: wait until Enter is pressed and released
// (nothing while the holiday runs).
void wait_enter_release();

// ---- the top bar of the main screens -------------------------------------------------
enum top_bar_item : int {
  TOP_BAR_NONE = -1,
  TOP_BAR_MENU = 0,
  TOP_BAR_RUNNER,        // 選手画面
  TOP_BAR_SCHOOL,        // 学校画面
  TOP_BAR_LAST_RACE,     // 前回大会
  TOP_BAR_RECORDS,       // 記録画面
  TOP_BAR_COACH_CAREER,  // 監督実績
  TOP_BAR_NEWS,          // ニュース
  TOP_BAR_NEXT,          // 進む(ENTER)＞＞
  TOP_BAR_COUNT
};
// Draws the row at y 0; the label of `shown` (the screen now shown, or
// TOP_BAR_NONE) is grey, the others green.
void draw_top_bar(int shown);
// The first label clicked (left button), in bar order, except `shown`; Enter
// pressed and released counts as TOP_BAR_NEXT. TOP_BAR_NONE when nothing.
int top_bar_clicked(int shown);
// The exits of the hub screens' top bar, tested in bar order: every label but
// `shown` and 監督実績 (which each screen opens itself) leaves for its screen,
// 選手画面 showing the schools of the runners last shown; 進む(ENTER) or Enter
// plays the turn while an event's entry is open and opens the news otherwise
// (the news screen plays the turn itself: there 進む is not an exit). True,
// after the click pause, when an exit was taken: the screen returns.
bool top_bar_exit(int shown);
