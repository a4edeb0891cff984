// The new game's flow: confirmation, the start kind and its two paths (the
// easy start with the choice pages, the thorny start with plain lists), the
// salary, the hint page and the first chronicle lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/school_search.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "new_game/new_game.h"
#include "season/growth.h"
#include "season/season_settings.h"
#include "season/turn_logs.h"
#include "world/time_model.h"
#include "world/world_tables.h"

namespace {


// A wait for any key or click; false (game_mode 1) when the window went away.
bool wait_any() {
  // A zero from the wait means the window went away, so game_mode becomes MODE_QUIT and each
  // caller up the chain gives up on its false result.
  if (wait_for_press() == 0) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

// Shows one line on a cleared page and returns without waiting; it stands on screen while a long
// step that follows runs.
void running_page(int x, int y, const char* text) {
  clear_frame();
  put_text(x, y, text, color_text(), font16);
  present_frame();
}

// A page with one message and a wait; the program then ends.
void fatal_page(const char* message) {
  clear_frame();
  put_text(100, 100, message, color_text(), font16);
  present_frame();
  // The program ends whether or not a key came: the mode is set to quit after any return from the
  // wait.
  wait_for_press();
  game_mode = MODE_QUIT;
}

// 1 "本当にスタート", 0 "やっぱりスタートしない", -1 the window went away.
int confirm_new_game() {
  clear_frame();
  put_text(10, 10, "今までのデータは破棄されます。", color_error(), font24);
  put_text(10, 40, "それでも新規スタートしますか？", color_error(), font24);
  put_text(240, 300, "やっぱりスタートしない", color_link(), font16);
  put_text(240, 372, "本当にスタート", color_link(), font16);
  present_frame();
  screen_entry_handshake();
  // The boxes are polled on every pass until one is clicked; a false screen_idle ends the page
  // like a gone window, with -1.
  for (;;) {
    // Each box is 160 pixels wide and 16 high, the height of one font16 line drawn at its top left
    // corner.
    if (click_in_rect(240, 300, 400, 316) == 1) return 0;
    if (click_in_rect(240, 372, 400, 388) == 1) return 1;
    if (window_gone() || !screen_idle()) return -1;
  }
}

// Two green choices on a page of lines; returns 0 for the first box, 1 for the
// second, -1 when the window went away.
struct page_line {
  int x, y;
  const char* text;
};
// Both boxes start at the same x and are 192 pixels wide and 16 high; the lines are drawn first in
// the text colour, the two choices in the link colour.
int two_way_page(const page_line* lines, int count, int x, int y1, int y2, const char* first, const char* second) {
  clear_frame();
  for (int i = 0; i < count; ++i) put_text(lines[i].x, lines[i].y, lines[i].text, color_text(), font16);
  put_text(x, y1, first, color_link(), font16);
  put_text(x, y2, second, color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(x, y1, x + 192, y1 + 16) == 1) return 0;
    if (click_in_rect(x, y2, x + 192, y2 + 16) == 1) return 1;
    if (window_gone() || !screen_idle()) return -1;
  }
}

// "あなたが監督をする…は%sでよろしいですか？": 1 はい, 0 いいえ, -1 gone.
int confirm_choice(const char* format, const char* name) {
  clear_frame();
  // The name is first copied into a local NAME_LEN buffer, and that copy, not the table field, is
  // what the format prints.
  char shown[NAME_LEN];
  cp932_copy(shown, sizeof shown, name);
  put_text_fmt(100, 200, color_text(), font16, format, shown);
  put_text(50, 300, "はい", color_link(), font16);
  put_text(200, 300, "いいえ", color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(50, 300, 130, 316) == 1) return 1;
    if (click_in_rect(200, 300, 280, 316) == 1) return 0;
    if (window_gone() || !screen_idle()) return -1;
  }
}

bool intro_page(bool thorny) {
  clear_frame();
  int grey = color_text();
  put_text(200, 100, "あなたは高校と大学の長距離部門の監督になる機会を得ました。", grey, font16);
  // The thorny start gets one more line here and the harsher wording on the fourth line.
  if (thorny)
    put_text(200, 130, "そこそこ素質のある選手は入ってきていますが、練習をまともにしていないような状態です。", grey,
             font16);
  put_text(200, 200, "自分の学校は放置してただ記録を眺めるだけでもよいですし、", grey, font16);
  put_text(200, 230, thorny ? "最低の状態から駅伝界の頂点を目指してもよいですし、" : "駅伝界の頂点を目指してもよいですし、",
           grey, font16);
  put_text(200, 260, "ご自身のペースでリラックスして楽しんでいただければと思います。", grey, font16);
  put_text(100, 560, "100年プレイで10GB程度ハードディスクの容量を必要とします。", color_error(), font16);
  put_text(100, 590, "ハードディスクの残容量にはご注意くださいませ。", color_error(), font16);
  put_text(300, 700, "Hit Any Key", grey, font16);
  present_frame();
  // The page's result is that of the wait: false only when the window went away.
  return wait_any();
}

bool salary_question() {
  clear_frame();
  int grey = color_text();
  put_text(0, 170, "監督(あなた)の年収(万円)を決めてください。（-5000～1000000）※1000000は百億円です。", grey, font16);
  put_text(0, 200, "年収が高いほうが難易度が上がります。マイナス設定は私財の投入を意味します。", grey, font16);
  put_text(0, 230, "生涯年収プラスを目指してもよいですし、目指さなくてもよいですし、ご自身のペースでお楽しみください。",
           grey, font16);
  put_text(0, 260, "初めての時はボランティア(0万円)か私財投入でスタートしてみてはいかがでしょうか", grey, font16);
  present_frame();
  int how = ENTRY_GONE;
  // The bounds match the page text, -5000 to 1000000; how reports whether a number was entered.
  int value = prompt_number(100, 300, 1000000, -5000, 0, &how);
  // Anything but an entered number, Escape included, ends the new game with game_mode 1, so no
  // salary is ever left unset.
  if (how != ENTRY_ENTERED) {
    game_mode = MODE_QUIT;
    return false;
  }
  // The value is stored only once Enter has been let go; if that wait fails nothing is stored.
  if (!wait_enter_up()) return false;
  // The salary belongs to player_univ, so both paths ask this only after the university has been
  // chosen.
  univ_table[player_univ].coach_salary = value;
  return true;
}

// ---- thorny start lists -----------------------------------------------------------

void thorny_school_list_draw() {
  clear_frame();
  put_text(0, 0, "まずは、あなたが監督をする高校をクリックしてください(どの高校を選んでも最初はいばらの道です)",
           color_text(), font16);
  put_text(0, 104, "前頁", color_link(), font16);
  put_text(70, 104, "次頁", color_link(), font16);
  // The list has a fixed 88 pages of 20 schools; the break below stops the last page at the final
  // school.
  put_text_fmt(5, 152, color_text(), font16, "%d/%d", school_screen_koukou_page + 1, 88);
  for (int k = 0; k < 20; ++k) {
    int s = 20 * school_screen_koukou_page + k;
    if (s >= KOUKOU_COUNT) break;
    put_text_fmt(0, 176 + 24 * k, color_link(), font16, "%.12s", koukou_table[s].name);
  }
  put_text(0, 660, "高校名検索", color_link(), font16);
  put_text(100, 660, "←緑色の文字の「高校名検索」をクリックして検索できます", color_text(), font16);
  put_text(0, 690, "※このゲームでは全国の市町村名を高校名としています", color_text(), font16);
  present_frame();
}

// Reads a search text; the page of the first school found, or -1.
int thorny_search() {
  // Anything but 1 from the prompt, Escape among them, gives -1 and no search.
  if (koukou_search_prompt(false) != 1) return -1;
  return koukou_name_search(search_text);
}

bool thorny_choose_school() {
  for (;;) {
    thorny_school_list_draw();
    for (;;) {
      // Searching and paging break out to redraw the list; a school click opens the confirmation
      // instead.
      if (click_in_rect(0, 660, 80, 676) == 1) {
        int s = thorny_search();
        if (window_gone()) return false;
        // The search result is divided by 20, so it is taken as a school index whose page is then
        // shown; a negative result keeps the page.
        if (s >= 0) school_screen_koukou_page = s / 20;
        break;
      }
      // Paging reacts to a held button rather than a click; the 200 ms pause spaces the repeats.
      if (mouse_down_in_rect(0, 104, 32, 120) == 1) {
        // Paging back from page 0 wraps to page 87, and forward from 87 wraps to 0.
        school_screen_koukou_page = school_screen_koukou_page == 0 ? 87 : school_screen_koukou_page - 1;
        wait_ms(200);
        break;
      }
      if (mouse_down_in_rect(70, 104, 102, 120) == 1) {
        school_screen_koukou_page = school_screen_koukou_page >= 87 ? 0 : school_screen_koukou_page + 1;
        wait_ms(200);
        break;
      }
      int chosen = -1;
      for (int k = 0; k < 20 && chosen < 0; ++k) {
        int s = 20 * school_screen_koukou_page + k;
        // Rows past the last school on the final page are never clickable.
        if (s < KOUKOU_COUNT && click_in_rect(0, 176 + 24 * k, 128, 192 + 24 * k) == 1) chosen = s;
      }
      if (chosen >= 0) {
        int yes = confirm_choice("あなたが監督をする高校は%sでよろしいですか？", koukou_table[chosen].name);
        if (yes < 0) return false;
        if (yes == 1) {
          player_koukou = chosen;
          return true;
        }
        // A No answer redraws the list so the player can pick again.
        break;
      }
      if (window_gone() || !screen_idle()) return false;
    }
    if (window_gone() || !screen_idle()) return false;  // a held page button pages once per pass
  }
}

bool thorny_choose_univ() {
  for (;;) {
    clear_frame();
    put_text(0, 0, "次にあなたが監督をする大学をクリックしてください(どの大学を選んでも最初はいばらの道です)",
             color_text(), font16);
    // Each name sits on an 18-pixel row from y 30; its click box is 128 wide and 16 high at the
    // same place.
    for (int u = 0; u < UNIV_COUNT; ++u)
      put_text_fmt(400, 30 + 18 * u, color_link(), font16, "%.12s", univ_table[u].name);
    present_frame();
    int chosen = -1;
    while (chosen < 0) {
      for (int u = 0; u < UNIV_COUNT && chosen < 0; ++u)
        if (click_in_rect(400, 30 + 18 * u, 528, 46 + 18 * u) == 1) chosen = u;
      if (chosen < 0 && (window_gone() || !screen_idle())) return false;
    }
    int yes = confirm_choice("あなたが監督をする大学は%sでよろしいですか？", univ_table[chosen].name);
    if (yes < 0) return false;
    if (yes == 1) {
      // The shown university follows the choice, and the shown runner becomes its lowest-numbered
      // runner in grades 1 to 4 (kept as it was when it has none).
      player_univ = shown_univ = chosen;
      int first = new_game_first_univ_runner(chosen);
      if (first >= 0) shown_senshu_univ = first;
      return true;
    }
  }
}

bool easy_start() {
  static const page_line sandbox_lines[] = {
      {200, 100, "Quorvantelモードにしますか、通常モードにしますか？"},
      {10, 130, "Quorvantelモードだと、選手の能力値を編集できます。"},
      {10, 150, "選手画面の上部の「能力編集」をクリックして選手の能力を編集できます。"},
  };
  // The second box, the Quorvantel mode, gives 1, which is stored as the sandbox flag.
  int sandbox = two_way_page(sandbox_lines, 3, 400, 300, 500, "通常モード", "Quorvantelモード");
  if (sandbox < 0) return false;
  game_flags[GF_SANDBOX_MODE] = sandbox;
  game_flags[GF_EASY_START] = 1;
  new_game_setup = 1;
  if (!intro_page(false)) return false;
  new_game_divisions();
  // One random university gets the luxury dormitory, which costs it facility rows 0 to 2, and 6000
  // more in each of its two yearly incomes.
  int lucky = rand_upto(39);
  new_game_luxury_dormitory(lucky);
  univ_table[lucky].rijikai_yearly += 6000;
  univ_table[lucky].obkai_yearly += 6000;
  // With -1 no university is skipped, so every runner has grown before the choice pages show them.
  new_game_univ_preseason(-1);
  senshu_univ_theory_update_all();

  // Browsing starts on university 0 and its first runner, or runner 0 if it has none.
  shown_univ = 0;
  int first = new_game_first_univ_runner(0);
  shown_senshu_univ = first >= 0 ? first : 0;
  // The choice page comes back until the player confirms a university with はい.
  for (;;) {
    choose_university();
    if (window_gone()) return false;
    int yes = confirm_choice("あなたが監督をする大学は%sでよろしいですか？", univ_table[shown_univ].name);
    if (yes < 0) return false;
    if (yes == 1) break;
  }
  player_univ = shown_univ;
  first = new_game_first_univ_runner(player_univ);
  if (first >= 0) shown_senshu_univ = first;

  new_game_setup = 1;
  // The school runners grow only once the university is chosen, and their ranks and rankings are
  // rebuilt before the school choice page shows them.
  new_game_koukou_preseason(-1);
  new_game_setup = 0;
  senshu_koukou_rank_update_all();
  running_page(240, 372, "走り込み中です…");
  koukou_rankings_update();

  new_game_setup = 1;
  for (;;) {
    choose_koukou();
    if (window_gone()) return false;
    int yes = confirm_choice("あなたが監督をする高校は%sでよろしいですか？", koukou_table[shown_koukou].name);
    if (yes < 0) return false;
    if (yes == 1) break;
  }
  player_koukou = shown_koukou;
  first = new_game_first_koukou_runner(player_koukou);
  if (first >= 0) shown_senshu_koukou = first;
  new_game_setup = 0;
  // The salary is asked last; its answer is the easy start's result.
  return salary_question();
}

bool thorny_start() {
  game_flags[GF_EASY_START] = 0;
  game_flags[GF_SANDBOX_MODE] = 0;  // not offered on this path
  new_game_setup = 1;
  if (!intro_page(true)) return false;
  // On this path the school is chosen before the university, and both before the strip, the salary
  // and any growth.
  if (!thorny_choose_school()) return false;
  if (!thorny_choose_univ()) return false;
  new_game_thorny_strip();
  if (!salary_question()) return false;
  int lucky = rand_upto(39);
  // The dormitory must go to another university than the player's, or it would undo the strip; the
  // idle check lets the retry loop be left.
  while (lucky == player_univ) {
    if (!screen_idle()) return false;
    lucky = rand_upto(39);
  }
  new_game_luxury_dormitory(lucky);
  new_game_thorny_seeds_and_division();
  // The player's own runners skip the pre-season growth, which is what leaves them untrained at
  // the start.
  new_game_univ_preseason(player_univ);
  senshu_univ_theory_update_all();
  new_game_setup = 1;
  new_game_koukou_preseason(player_koukou);
  new_game_setup = 0;
  senshu_koukou_rank_update_all();
  return true;
}

bool hint_page() {
  clear_frame();
  int grey = color_text();
  put_text(10, 300, "MENU画面の「監督するしない設定」で、高校の監督だけや大学の監督だけにすることも可能です。", grey,
           font16);
  put_text(10, 320, "同じくMENU画面の「監督するしない設定」で、一緒に練習や熱烈勧誘を無しにすることも可能です。", grey,
           font16);
  put_text(10, 340, "どちらかに集中したい、鬱陶しいなどと思われる場合にはご利用くださいませ。", grey, font16);
  put_text(10, 400, "Hit any key or click", grey, font16);
  present_frame();
  return wait_any();
}

void run_new_game() {
  int answer = confirm_new_game();
  // A 0 answer returns with game_mode untouched; -1 also sets it to quit.
  if (answer <= 0) {
    if (answer < 0) game_mode = MODE_QUIT;
    return;
  }
  running_page(240, 20, "走り込み中…");
  char message[160];
  // Every shipped input is read before the world set-up, so a failed read ends on the fatal page
  // with the world as it was.
  if (!new_game_read_inputs(message, sizeof message)) {
    fatal_page(message);
    return;
  }
  new_game_setup_world();
  running_page(240, 20, "走り込み中…");
  // The school runners are made only when the university runners succeeded; a failed phase has
  // already shown its message.
  if (!new_game_univ_runners() || !new_game_koukou_runners()) return;

  new_game_date_and_state();
  static const page_line kind_lines[] = {
      {200, 100, "楽ちんスタートにしますか、いばらの道スタートにしますか？"},
      {10, 130, "いばらの道スタートだと、そこそこ素質のある選手は入ってきていますが、練習をまともにしていないような状態です。"},
      {10, 150, "はじめは施設もまったくありません。"},
      {10, 180, "楽ちんスタートだと、初めからシード権のある大学も選べますし、施設も揃っています。"},
      {10, 200, "選手の能力を編集できるQuorvantelモードも選べます。"},
      {10, 230, "なお、施設の有無(年間収入)・選手の能力は新規スタート時にランダムで決定しています。"},
      {10, 250, "ですので、高校・大学の強い弱いは新規スタートするたびに変わります。"},
  };
  int kind = two_way_page(kind_lines, 7, 400, 500, 700, "楽ちんスタート", "いばらの道スタート");
  if (kind < 0) return;
  // Box 0 is the easy start, box 1 the thorny start.
  if (!(kind == 0 ? easy_start() : thorny_start())) return;

  new_game_spurt_tenacity();
  if (!hint_page()) return;
  running_page(240, 372, "走り込み中です…");
  koukou_rankings_update();
  new_game_final_state();

  // A count of files that could not be emptied is shown, but the new game still goes on to its
  // first lines.
  int failed = new_game_truncate_history();
  if (failed > 0) {
    char line[160];
    std::snprintf(line, sizeof line, "過去の記録ファイル%d個を空にできませんでした Hit Any Key", failed);
    clear_frame();
    put_text(100, 100, line, color_error(), font16);
    present_frame();
    if (!wait_any()) return;
  }
  new_game_first_lines();
}

}  // namespace

// new_game_setup is cleared on every way out, and a mode of MODE_WINDOW_GONE is turned into
// MODE_QUIT.
void start_new_game() {
  run_new_game();
  new_game_setup = 0;
  if (game_mode == MODE_WINDOW_GONE) game_mode = MODE_QUIT;
}

// ---- state steps ----------------------------------------------------------------------

int new_game_first_univ_runner(int univ) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    // The scan returns the lowest id; runners with grades outside 1 to 4 are passed over.
    if (r.univ_id == univ && r.grade >= 1 && r.grade <= 4) return i;
  }
  return -1;
}

int new_game_first_koukou_runner(int koukou) {
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    const senshu_koukou_rec& r = senshu_koukou_table[i];
    // As above, with school grades 1 to 3.
    if (r.koukou_id == koukou && r.grade >= 1 && r.grade <= 3) return i;
  }
  return -1;
}

void new_game_date_and_state() {
  // The game starts on day 5 of month 4 of year 1.
  game_year = 1;
  game_month = 4;
  game_day = 5;
  int r = rand_upto(99);
  // The weather class comes from one draw: r = 5 gives 0, r = 50 gives 1, r = 85 gives 2.
  weather_class = r < 10 ? 0 : r < 80 ? 1 : 2;
  r = rand_upto(99);
  // Wind from a second draw: r = 90 falls in 85 to 96 and gives class 3; 97 and above give 4.
  wind_class = r < 10 ? 0 : r < 70 ? 1 : r < 85 ? 2 : r < 97 ? 3 : 4;
  shown_senshu_univ = shown_univ = 0;
  runner_screen_univ_page = runner_screen_runner_page = 0;
  school_screen_univ_page = school_screen_runner_page = 0;
  last_view_page_team = last_view_page_runner = last_view_page_span = 0;
  last_view_span_from = last_view_mode = 0;
  event_computed = entry_screen_open = 0;
  last_view_span_to = 1;
  last_view_univ = 0;
  yosen01_view_filter = yosen01_view_filter_univ = half03_view_filter = half03_view_filter_univ = 0;
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_NEWS;
}


void new_game_luxury_dormitory(int univ) {
  // Row 3 is taken as the luxury dormitory; owning it clears rows 0 to 2 for that university.
  facility_table[3].owned[univ] = 1;
  for (int row = 0; row < 3; ++row) facility_table[row].owned[univ] = 0;
}

void new_game_thorny_strip() {
  // Every facility row is cleared for the player's university, the dormitory included.
  for (facility_kind& f : facility_table) f.owned[player_univ] = 0;
  univ_rec& r = univ_table[player_univ];
  // Funds and both remaining amounts drop to 1000, and both yearly incomes to 3500.
  r.funds = 1000;
  r.rijikai_left = r.obkai_left = 1000;
  r.rijikai_yearly = r.obkai_yearly = 3500;
}

void new_game_thorny_seeds_and_division() {
  univ_rec& p = univ_table[player_univ];
  univ_rec& last = univ_table[UNIV_COUNT - 1];
  // A seed for ekiden01 moves to the last university together with in_ekiden10; the ekiden11 seed
  // moves alone.
  if (p.seed_ekiden01 == 1) {
    last.seed_ekiden01 = last.in_ekiden10 = 1;
    p.seed_ekiden01 = p.in_ekiden10 = 0;
  }
  if (p.seed_ekiden11 == 1) {
    last.seed_ekiden11 = 1;
    p.seed_ekiden11 = 0;
  }
  // The divisions are computed again after the seeds have moved, then the first university found
  // in division 4 takes the player's old division; if none is in 4 the player is simply put there.
  new_game_divisions();
  int mine = game_flags[GF_TAIKOUSEN_DIVISION + player_univ];
  if (mine != 4) {
    for (int u = 0; u < UNIV_COUNT; ++u)
      if (game_flags[GF_TAIKOUSEN_DIVISION + u] == 4) {
        game_flags[GF_TAIKOUSEN_DIVISION + u] = mine;
        break;
      }
    game_flags[GF_TAIKOUSEN_DIVISION + player_univ] = 4;
  }
}

void new_game_univ_preseason(int skip_univ) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (r.univ_id == skip_univ) continue;
    int u = r.univ_id;
    // Owning the FACILITY_GASSHUKUJO facility gives 40 extra turns a year instead of 30; an id
    // outside the table gets 30. A third-year with it grows 2 × 76 = 152 times, without it 132; a
    // first-year gets none.
    int camp = (u >= 0 && u < UNIV_COUNT && facility_table[FACILITY_GASSHUKUJO].owned[u] == 1) ? 40 : 30;
    for (int y = 1; y < r.grade; ++y)
      for (int t = 0; t < 36 + camp; ++t) senshu_univ_growth(i);
  }
}

void new_game_koukou_preseason(int skip_koukou) {
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    const senshu_koukou_rec& r = senshu_koukou_table[i];
    if (r.koukou_id == skip_koukou) continue;
    // Each school year behind means 36 turns: a third-year grows 72 times, a first-year not at
    // all.
    int turns = (r.grade - 1) * 36;
    for (int t = 0; t < turns; ++t) senshu_koukou_growth(i);
  }
}

void new_game_final_state() {
  shown_univ = player_univ;
  shown_koukou = player_koukou;
  // Both school pages open on the player's school: school 45 is on page 45 / 20 = 2.
  school_screen_koukou_page = runner_screen_koukou_page = player_koukou / 20;
  int first = new_game_first_koukou_runner(player_koukou);
  if (first >= 0) shown_senshu_koukou = first;
  train_together_done = recruit_done = 0;
  // The player university's fame at the start is kept as the last value seen.
  player_univ_meisei_last = univ_table[player_univ].meisei;
}

bool new_game_first_lines() {
  nenpyou_line lines[2];
  char text[160];
  // %.12s caps each name at 12 bytes, as the lists print them.
  std::snprintf(text, sizeof text, "あなたは%.12s大学と%.12s高校の陸上長距離チームの監督に就任しました",
                univ_table[player_univ].name, koukou_table[player_koukou].name);
  nenpyou_line_set(lines[0], game_year, game_month, game_day, text);
  nenpyou_line_set(lines[1], NENPYOU_TAG_BLANK, game_month, game_day, "");
  // sizeof lines appends both records, the appointment line and the blank line after it, as raw
  // bytes.
  season_append("data/kantokukeireki.dat", lines, sizeof lines);
  // The result is that of the first-year lists, false when the window went away.
  return new_entrant_lists();
}
