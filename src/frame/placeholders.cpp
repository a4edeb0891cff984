/*
 * Shows the records screen as a page that carries its name with a note that it is being prepared,
 * the game date and the top bar, then waits on the top bar. Each call handles one choice: it sets
 * game_screen or game_mode, or opens the coach career view, and returns.
 */
#include "frame/placeholders.h"

#include "frame/frame.h"
#include "frame/input.h"
#include "kit/kit.h"
#include "records/text_line_viewer.h"
#include "world/game_state.h"

namespace {

// A main screen that is not built yet: its name, a note and the top bar.
void hub_placeholder(int shown, const char* name) {
  clear_frame();
  draw_top_bar(shown);
  put_text_fmt(100, 200, color_text(), font16, "%s（この画面は準備中です）", name);
  put_text_fmt(100, 240, color_text(), font16, "%d年%d月%d日", game_year, game_month, game_day);
  present_frame();
  screen_entry_handshake();
  // Returns at once when the game is quitting, and also when screen_idle reports false while
  // nothing was clicked; otherwise it keeps polling.
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    int item = top_bar_clicked(shown);
    switch (item) {
      case TOP_BAR_MENU: game_screen = SCREEN_MENU; break;
      case TOP_BAR_RUNNER: game_screen = SCREEN_RUNNER; break;
      case TOP_BAR_SCHOOL: game_screen = SCREEN_SCHOOL; break;
      case TOP_BAR_LAST_RACE: game_screen = SCREEN_LAST_RACE; break;
      case TOP_BAR_RECORDS: game_screen = SCREEN_RECORDS; break;
      case TOP_BAR_NEWS: game_screen = SCREEN_NEWS; break;
      case TOP_BAR_COACH_CAREER: coach_career_view(); return;
      // On the news page 進む starts the turn's processing; from any other page it leads to the news
      // page first.
      case TOP_BAR_NEXT:
        if (shown == TOP_BAR_NEWS) game_mode = MODE_PROCESS_TURN;
        else game_screen = SCREEN_NEWS;
        break;
      default:
        if (!screen_idle()) return;
        continue;
    }
    // Every chosen item except the coach career view goes through click_pause before returning.
    click_pause();
    return;
  }
}

}  // namespace

void records_screen_placeholder() { hub_placeholder(TOP_BAR_RECORDS, "記録画面"); }
