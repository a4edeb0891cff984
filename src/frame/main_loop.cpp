#include "frame/frame.h"
#include "frame/input.h"
#include "records/records_screen.h"
#include "kit/kit.h"
#include "screens/hub_extras.h"
#include "screens/news.h"
#include "screens/runner_screen.h"
#include "screens/school_screen.h"
#include "season/turn.h"
#include "world/game_state.h"
#include "world/save_load.h"

namespace {

// A page with a red error line and "Hit Any Key", then a key press.
void error_page(const char* format, int value) {
  clear_frame();
  put_text_fmt(140, 200, color_error(), font16, format, value);
  put_text(240, 240, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
}

void dispatch_screen() {
  switch (game_screen) {
    case SCREEN_MENU: menu_screen(); break;
    case SCREEN_RUNNER: runner_screen(); break;
    case SCREEN_SCHOOL: school_screen(); break;
    case SCREEN_NEWS: news_screen(); break;
    case SCREEN_LAST_RACE: last_race_menu(); break;
    case SCREEN_RECORDS: records_screen(); break;
    case SCREEN_HOLIDAY: holiday_progress_display(); break;
    default:
      // A screen number no screen owns (a damaged save, say): report it and
      // go back to the MENU rather than spin without a way out.
      error_page("エラー: game_main_root内で想定外のscreen%d", game_screen);
      game_screen = SCREEN_MENU;
      break;
  }
}

}  // namespace

void game_main_root() {
  for (;;) {
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) {
      game_mode = MODE_QUIT;
      return;
    }
    if (game_mode == MODE_PROCESS_TURN) {
      process_turn();
    } else if (game_mode == MODE_TITLE) {
      menu_screen();
    } else if (game_mode < MODE_RUNNING) {
      error_page("エラー: game_main_root内で想定外のmode%d", game_mode);
      game_mode = MODE_QUIT;
      return;
    } else {
      dispatch_screen();
    }
    sleep_ms(1);
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return;
    }
  }
}

bool holiday_interrupt_page(int32_t screen_after) {
  clear_frame();
  put_text(140, 200, "ルンルン休暇を中断して復帰しました！", color_text(), font16);
  put_text(140, 240, "Hit Any Key", color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) {
    game_mode = MODE_QUIT;
    return false;
  }
  if (screen_after >= 0) game_screen = screen_after;
  vacation_active = 0;
  return true;
}

void holiday_progress_display() {
  clear_frame();
  put_text_fmt(140, 200, color_text(), font16, "%d年%d月までルンルン休暇中(ESCキーで中断)", vacation_until_year,
               vacation_until_month);
  put_text_fmt(140, 240, color_text(), font16, "現在%d年%d月%d日", game_year, game_month, game_day);
  present_frame();
  if (inactive_guard()) {
    flush_typed_chars();
  } else if (key_state(DIK_ESCAPE) == 1 && !holiday_interrupt_page(SCREEN_NEWS)) {
    return;  // the window went away on the page: the game ends
  }
  game_mode = MODE_PROCESS_TURN;
}

void quit_screen() {
  clear_frame();
  put_text(10, 10, "本当に終了しますか？", color_text(), font24);
  if (game_mode >= MODE_RUNNING) put_text(10, 40, "なお、終了時にデータは自動保存されます。", color_text(), font24);
  put_text(0, 300, "やっぱり終了しない", color_link(), font16);
  put_text(0, 372, "本当に終了", color_link(), font16);
  present_frame();
  screen_entry_handshake();
  for (;;) {
    if (click_in_rect(0, 300, 160, 316) == 1) {
      click_pause();
      return;
    }
    if (click_in_rect(0, 372, 160, 388) == 1) {
      // A save that did not complete keeps the player in the game (save_game
      // has said why); ending now would lose everything since the last save.
      if (game_mode >= MODE_RUNNING && !save_game() && pump_messages() == 0) return;
      break;
    }
    sleep_ms(1);
    if (pump_messages() == -1) break;
  }
  game_mode = MODE_QUIT;
}
