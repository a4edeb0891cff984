/*
 * The MENU: draw_menu_screen paints the items, some shown, hidden or dimmed depending on whether a
 * game is running, and menu_screen redraws it on every pass and polls each item's click box. Items
 * of the first group run their page and stay on the MENU. The others set game_screen or game_mode,
 * or run a page that does, and return so game_main_root dispatches again. kRightColumn drives both
 * the drawing and the clicks of the settings column. The three local dialogues read a number with
 * prompt_number and change nothing unless the entry ends with Enter.
 */
#include "frame/frame.h"
#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "new_game/new_game.h"
#include "records/text_line_viewer.h"
#include "screens/views.h"
#include "world/game_state.h"
#include "world/save_load.h"

namespace {

bool game_running() { return game_mode >= MODE_RUNNING; }

// True from the April of year 2 on: year 2 month 3 gives false, year 2 month 4 true, any month of
// year 3 true.
bool graduates_offered() {
  return game_running() && (game_year >= 3 || (game_year == 2 && game_month >= 4));
}

// Drawn at y 140, 160 and so on down to 360, under the 【情報】 heading.
const char* const kInfoLines[12] = {
    "Ver0.51から、大学の選手についてはスピードとスタミナの表示ではなく、基本走力と適性距離の",
    "表示になりました。 基本走力、適性距離ともタイム計算のおおもとになる能力です",
    "適性距離は練習目標の距離に応じて変化します",
    "また、大学の選手については、「長距離粘り」と「スパート力」の能力が加わりました",
    "長距離粘りは、15km以上走る場合にのみ適用されます",
    "長距離粘りは練習目標をロード23kmにしていると徐々に上がっていきます",
    "スパート力は全ての距離に適用されます",
    "スパート力は練習目標をトラック5千mにしているとほんの少し上がるかもしれません",
    "駅伝のタイム計算は駅伝レース中にBキー押下で表示されるタイム分析画面でご確認ください",
    "目標を達成したと思ったら、他の学校の監督になって再度目標にチャレンジするのも面白いかも",
    "監督するしない設定で一緒に練習、熱烈勧誘、付属高校をすべて「しない」にし、さらに選手獲",
    "得イベントでも一切選手を獲得しなければ、コンピュータとガチンコの勝負になります",
};

// The settings items of the right column, top to bottom.
struct right_item {
  const char* text;
  // y is the row's top; x2 is the right edge of its click box, which starts at x 800.
  int y, x2;
  // The page or dialogue the item opens; the MENU returns after it.
  void (*open)();
};
void recovery_rate_dialogue();
void recruiting_cap_dialogue();
// Table order is both draw order and test order; the first hit returns.
const right_item kRightColumn[] = {
    {"特訓効果設定", 100, 928, special_training_settings},
    {"限界直面指数設定", 200, 960, limit_index_settings},
    {"仮限界点設定", 250, 960, provisional_limit_settings},
    {"怪我しやすさ設定", 300, 960, injury_settings},
    {"怪我からの復帰率設定", 350, 960, recovery_rate_dialogue},
    {"成長タイプ設定", 400, 960, growth_type_settings},
    {"最大交渉成功確率設定", 450, 960, recruiting_cap_dialogue},
    {"調子・疲労影響度調整", 500, 960, condition_fatigue_settings},
    {"無理した影響設定", 550, 960, overexertion_settings},
    {"正月駅伝区間配置設定", 600, 960, ai_stage_order_settings},
};

bool hit(int x1, int y1, int x2, int y2) { return click_in_rect(x1, y1, x2, y2) == 1; }

// prompt_number that reports a value only when the entry ended with Enter.
bool ask_number(int x, int y, int max, int min, int* value) {
  // how starts as ENTRY_GONE, so an entry that reports nothing counts as not entered.
  int how = ENTRY_GONE;
  int v = prompt_number(x, y, max, min, 1, &how);
  if (how != ENTRY_ENTERED) return false;
  *value = v;
  return true;
}

void holiday_dialogue() {
  wait_ms(200);
  // No holiday while an event's entry screen is open.
  if (entry_screen_open == 1) {
    menu_message_page("エントリー画面の時はルンルン休暇に入れませんm(__)m");
    return;
  }
  clear_frame();
  put_text_fmt(100, 170, color_text(), font16, "現在 %d年 %d月 です", game_year, game_month);
  put_text(100, 200, "何年後（0～50）までスキップしますか？（ESCキーでキャンセル）", color_text(), font16);
  put_text(100, 560, "100年プレイで10GB程度ハードディスクの容量を必要とします。", color_error(), font16);
  put_text(100, 590, "ハードディスクの残容量にはご注意くださいませ。", color_error(), font16);
  present_frame();
  int years = 0;
  // Escape here leaves every holiday value untouched.
  if (!ask_number(100, 230, 50, 0, &years)) return;
  // The target year is kept as soon as it is typed; only the month arms the
  // holiday (an Escape there leaves vacation_active at 0).
  vacation_until_year = game_year + years;
  clear_frame();
  put_text_fmt(100, 170, color_text(), font16, "現在 %d年 %d月 です", game_year, game_month);
  put_text_fmt(100, 200, color_text(), font16,
               "%d年後である%d年の何月（1～12）までスキップしますか？（ESCキーでキャンセル）", years,
               vacation_until_year);
  present_frame();
  int month = 0;
  if (!ask_number(100, 230, 12, 1, &month)) return;
  vacation_until_month = month;
  // With both values set, the main loop next shows SCREEN_HOLIDAY through
  // holiday_progress_display.
  game_screen = SCREEN_HOLIDAY;
  vacation_active = 1;
}

void recruiting_cap_dialogue() {
  clear_frame();
  put_text(10, 10, "選手獲得イベントでの交渉成功確率の最大値を設定できます。", color_text(), font16);
  put_text(10, 30, "初期値は25%です(Ver0.28までは50%でした)", color_text(), font16);
  put_text(10, 90, "なお、直ちに有効になります。", color_text(), font16);
  put_text_fmt(10, 200, color_text(), font16,
               "値を1～50で入力願います(現在は %d です)（ESCキーでキャンセル、ENTERで確定）", kakutoku_max);
  present_frame();
  int v = 0;
  // Escape leaves kakutoku_max unchanged and writes nothing.
  if (!ask_number(100, 230, 50, 1, &v)) return;
  kakutoku_max = v;
  settei_write(SETTEI_KAKUTOKU);
}

void recovery_rate_dialogue() {
  clear_frame();
  put_text(10, 10,
           "怪我をしている選手の怪我からの復帰の確率の設定ですが、毎ターン(年36回)怪我から復帰するかどうか抽選しています。",
           color_text(), font16);
  put_text(10, 30, "何％の確率で怪我から復帰させるかを決めてください。", color_text(), font16);
  put_text(10, 90, "なお、直ちに有効になります(全チーム)", color_text(), font16);
  put_text(10, 110, "初期値は6です。", color_text(), font16);
  put_text_fmt(10, 200, color_text(), font16,
               "値を0～100で入力願います(現在は %d です)（ESCキーでキャンセル、ENTERで確定）", kega_kaifuku);
  present_frame();
  int v = 0;
  // Range 0..100; the value takes effect at once and is written with SETTEI_KEGAKAIFUKU.
  if (!ask_number(100, 230, 100, 0, &v)) return;
  kega_kaifuku = v;
  settei_write(SETTEI_KEGAKAIFUKU);
}

}  // namespace

void menu_message_page(const char* message) {
  clear_frame();
  put_text(250, 200, message, color_text(), font16);
  put_text(400, 372, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
}

void draw_menu_screen() {
  bool running = game_running();
  int link = color_link(), grey = color_text();
  clear_frame();
  // The same box at (0, 20) loads the saved game before a game is running, and goes back to the
  // news once one is.
  put_text(0, 20, running ? "今のゲームに戻る" : "つづきから始める", link, font16);
  put_text(240, 20, "終了", link, font16);
  if (!running) put_text(240, 100, "新規スタート", link, font16);
  put_text(240, 400, "WindowモードONOFF", link, font16);
  if (running) {
    put_text(240, 500, "ルンルン休暇", link, font16);
    if (graduates_offered()) put_text(240, 600, "卒業生表示", link, font16);
    put_text(240, 700, "過去天候確認", link, font16);
  }
  put_text(550, 400, "選手年表記録設定", link, font16);
  // Dimmed, not hidden: a click before a game runs shows a message instead.
  put_text(550, 500, "監督としての実績", running ? link : color_dim(), font16);
  put_text(550, 550, "監督するしない設定", running ? link : color_dim(), font16);
  put_text(550, 600, "年間スケジュール", link, font16);
  put_text(550, 650, "高校と大学の違い", link, font16);
  for (const right_item& item : kRightColumn) put_text(800, item.y, item.text, link, font16);
  put_text(300, 748, "変更履歴表示", link, font16);
  put_text(0, 120, "【情報】", grey, font16);
  for (int i = 0; i < 12; ++i) put_text(0, 140 + 20 * i, kInfoLines[i], grey, font16);
  put_text(0, 728, "ゲームの終了は必ずこの画面上部の「終了」で終了願います(そのタイミングでデータを保存するため)", grey,
           font16);
  put_text(0, 748, "Quorvantelバージョン0.63", grey, font16);
  present_frame();
}

void menu_screen() {
  draw_menu_screen();
  screen_entry_handshake();
  for (;;) {
    // Redrawn on each pass because the pages opened from here draw over it.
    draw_menu_screen();
    if (game_mode == MODE_QUIT) return;
    bool running = game_running();

    // Items that stay on the MENU after their action.
    if (hit(550, 400, 694, 416)) chronology_record_settings();
    if (hit(300, 748, 412, 764)) change_history_view();
    if (hit(550, 500, 694, 516)) {
      if (running) coach_career_view();
      else menu_message_page("ゲーム開始(再開)前は表示できませんm(__)m");
      wait_ms(300);
    }
    if (hit(550, 650, 694, 666)) {
      system_differences_view();
      wait_ms(300);
    }
    if (hit(550, 600, 694, 616)) {
      annual_schedule_view();
      wait_ms(300);
    }
    if (hit(550, 550, 694, 566)) {
      if (!running) menu_message_page("ゲーム開始(再開)前は変更できませんm(__)m");
      else if (entry_screen_open == 1) menu_message_page("エントリー画面の時は変更できませんm(__)m");
      else team_management_settings();
      wait_ms(300);
    }

    // Items that leave the MENU.
    if (!running && hit(0, 20, 128, 36)) {
      // On a successful load, a mode below MODE_RUNNING is raised to it unless game_mode is
      // MODE_QUIT, and the news opens; a failed load stays on the MENU.
      load_game();
      if (load_failed != 1) {
        if (game_mode != MODE_QUIT && game_mode < MODE_RUNNING) game_mode = MODE_RUNNING;
        game_screen = SCREEN_NEWS;
        return;
      }
    }
    if (running) {
      if (hit(0, 20, 128, 36)) {
        wait_ms(200);
        game_screen = SCREEN_NEWS;
        return;
      }
      if (hit(240, 500, 336, 516)) {
        // Returns whether or not the holiday was armed; the main loop then dispatches on
        // game_screen again.
        holiday_dialogue();
        return;
      }
      // Offered only when graduates_offered, matching the drawn label.
      if (graduates_offered() && hit(240, 600, 336, 616)) graduates_view();
      if (hit(240, 700, 336, 716)) tenki_history_view();
    }
    if (hit(240, 400, 400, 416)) {
      window_mode_settings();
      return;
    }
    if (!running && hit(240, 100, 400, 116)) {
      start_new_game();
      return;
    }
    // 終了 runs the quit page, which sets MODE_QUIT when the player confirms.
    if (hit(240, 20, 400, 36)) {
      quit_screen();
      return;
    }
    for (const right_item& item : kRightColumn) {
      if (hit(800, item.y, item.x2, item.y + 16)) {
        item.open();
        return;
      }
    }

    // Ends the MENU when the window is gone.
    if (!screen_idle()) return;
  }
}
