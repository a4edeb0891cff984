// The high-school choice page of the easy start: pick the school to coach,
// search it by name, rename it, change its fame and colours, and swap its
// whole roster with the school at a chosen national or prefectural place.
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/school_search.h"
#include "frame/name_lists.h"
#include "kit/cp932.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "new_game/new_game.h"
#include "season/growth.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

namespace {

// The school list is paged 20 rows at a time; the last page may run past KOUKOU_COUNT, and those
// rows are neither drawn nor clickable.
constexpr int kPages = 88;


// The wait message is presented before koukou_rankings_update runs, so it stays on screen for as
// long as the update takes.
void rankings_page() {
  clear_frame();
  put_text(240, 372, "走り込み中です…", color_text(), font16);
  present_frame();
  koukou_rankings_update();
}


// Swaps whole rosters by relabelling: every runner of the shown school s gets school t, and every
// runner of t gets s. With s = 5 and t = 9, only runners of those two schools change. When t
// equals s nothing moves, but the checks and the reranking still run.
void roster_swap(int t) {
  int s = shown_koukou;
  if (t != s)
    for (senshu_koukou_rec& r : senshu_koukou_table) {
      if (r.koukou_id == s)
        r.koukou_id = t;
      else if (r.koukou_id == t)
        r.koukou_id = s;
    }
  // Static keeps the per-school array off the stack; because it outlives the call, it is zeroed on
  // every call.
  static int count[KOUKOU_COUNT];
  std::memset(count, 0, sizeof count);
  // Only runners whose school id is in range are counted, so a runner with a bad id makes the
  // total fall short of SENSHU_KOUKOU_COUNT.
  int total = 0;
  for (const senshu_koukou_rec& r : senshu_koukou_table)
    if (r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT) {
      ++count[r.koukou_id];
      ++total;
    }
  char message[160];
  message[0] = '\0';
  // Any mismatch, in the total or in one school's head count, shows the first failure found and
  // then ends the game through MODE_QUIT.
  if (total != SENSHU_KOUKOU_COUNT) {
    std::snprintf(message, sizeof message, "入れ替えに失敗、合計人数%d Hit Any Key", total);
  } else {
    for (int k = 0; k < KOUKOU_COUNT; ++k)
      if (count[k] != SENSHU_PER_KOUKOU) {
        // %.12s prints at most 12 bytes of the name field.
        std::snprintf(message, sizeof message, "入れ替えに失敗、%.12s高校割振り人数%d Hit Any Key",
                      koukou_table[k].name, count[k]);
        break;
      }
  }
  if (message[0] != '\0') {
    clear_frame();
    put_text(0, 150, message, color_text(), font16);
    present_frame();
    wait_for_press();
    game_mode = MODE_QUIT;
    return;
  }
  rankings_page();
}

// A result of 1 means the picker was accepted. Its red, green and blue go into three consecutive
// colour rows starting at UC_R1 (upper) or UC_R2 (lower), and the file is saved. The 200 ms wait
// runs in either case.
void colour_change(int s, bool upper) {
  if (uniform_color_picker() == 1) {
    int base = upper ? UC_R1 : UC_R2;
    unicolor_koukou[base][s] = picker_r;
    unicolor_koukou[base + 1][s] = picker_g;
    unicolor_koukou[base + 2][s] = picker_b;
    unicolor_koukou_save();
  }
  wait_ms(200);
}

// A negative search result leaves everything as it was. A hit also moves the list page to s / 20
// so that the school is visible, and selects its first runner when it has one.
void search() {
  if (koukou_search_prompt(false) != 1) return;
  int s = koukou_name_search(search_text);
  if (s < 0) return;
  shown_koukou = s;
  school_screen_koukou_page = s / 20;
  int first = new_game_first_koukou_runner(s);
  if (first >= 0) shown_senshu_koukou = first;
}

// 1 handled (redraw), 2 the page ends, 0 nothing.
int koukou_page_input() {
  // Each area is tested in order and the first hit wins. Dialogs return 1 (redraw) even when
  // cancelled or when no school matches.
  int s = shown_koukou;
  const koukou_rec& k = koukou_table[s];
  char line[200];
  int v;
  if (click_in_rect(890, 0, 1023, 16) == 1) return 2;
  if (click_in_rect(150, 350, 310, 366) == 1) {
    std::snprintf(line, sizeof line, "現在全国%d位ですが、1から1741までの範囲で入力願います(ESCでキャンセル)",
                  k.top7_rank_national[0] + 1);
    // The player enters a 1-based place, while the stored ranks are 0-based, hence v - 1. The
    // first school in id order holding that place is swapped.
    if (choice_ask_number("全国何位の高校と選手を総入れ替えしますか？", line, 1, KOUKOU_COUNT, &v)) {
      for (int t = 0; t < KOUKOU_COUNT; ++t)
        if (koukou_table[t].top7_rank_national[0] == v - 1) {
          roster_swap(t);
          break;
        }
    }
    return 1;
  }
  if (click_in_rect(400, 350, 592, 366) == 1) {
    int pref = k.todoufuken_id;
    // A prefecture id out of range falls back to a maximum of 1.
    int m = pref >= 0 && pref < TODOUFUKEN_COUNT ? schools_per_todoufuken[pref] : 1;
    std::snprintf(line, sizeof line,
                  "現在都道府県内 %d位ですが、1から%dまでの範囲で入力願います(ESCでキャンセル)",
                  k.top7_rank_todoufuken[0] + 1, m);
    if (m >= 1 && choice_ask_number("都道府県内 何位の高校と選手を総入れ替えしますか？", line, 1, m, &v)) {
      for (int t = 0; t < KOUKOU_COUNT; ++t)
        if (koukou_table[t].todoufuken_id == pref && koukou_table[t].top7_rank_todoufuken[0] == v - 1) {
          roster_swap(t);
          break;
        }
    }
    return 1;
  }
  if (click_in_rect(380, 60, 700, 76) == 1) {
    std::snprintf(line, sizeof line, "現在 %d ですが、1から100000までの範囲で入力願います(ESCでキャンセル)", k.meisei);
    if (choice_ask_number("名声を変更できます", line, 1, 100000, &v)) koukou_table[s].meisei = v;
    // The rankings are recomputed after the fame dialog whether or not a value was entered, unless
    // the window has gone.
    if (!window_gone()) rankings_page();
    return 1;
  }
  if (click_in_rect(300, 708, 428, 724) == 1) {
    colour_change(s, true);
    return 1;
  }
  if (click_in_rect(500, 708, 628, 724) == 1) {
    colour_change(s, false);
    return 1;
  }
  if (click_in_rect(0, 660, 80, 676) == 1) {
    search();
    return 1;
  }
  // Up and down wrap around the whole table, and the list page follows the selection. The 200 ms
  // wait stops a held key from racing through schools.
  if (!inactive_guard() && key_held(DIK_UP)) {
    shown_koukou = s == 0 ? KOUKOU_COUNT - 1 : s - 1;
    school_screen_koukou_page = shown_koukou / 20;
    wait_ms(200);
    return 1;
  }
  if (!inactive_guard() && key_held(DIK_DOWN)) {
    shown_koukou = s == KOUKOU_COUNT - 1 ? 0 : s + 1;
    school_screen_koukou_page = shown_koukou / 20;
    wait_ms(200);
    return 1;
  }
  // The page buttons react while the mouse is held down, not to a click, and wrap between the
  // first and last page.
  if (mouse_down_in_rect(0, 104, 32, 120) == 1) {
    school_screen_koukou_page = school_screen_koukou_page <= 0 ? kPages - 1 : school_screen_koukou_page - 1;
    wait_ms(200);
    return 1;
  }
  if (mouse_down_in_rect(70, 104, 102, 120) == 1) {
    school_screen_koukou_page = school_screen_koukou_page >= kPages - 1 ? 0 : school_screen_koukou_page + 1;
    wait_ms(200);
    return 1;
  }
  for (int row = 0; row < 20; ++row)
    if (click_in_rect(0, 176 + 24 * row, 96, 192 + 24 * row) == 1) {
      int id = 20 * school_screen_koukou_page + row;
      // A click on a blank row past the last school counts as nothing.
      if (id >= KOUKOU_COUNT) return 0;
      shown_koukou = id;
      wait_ms(200);
      return 1;
    }
  if (click_in_rect(300, 30, 492, 54) == 1) {
    choice_rename(koukou_table[s].name, "※新たに新規ゲームスタートさせても高校名の変更を保持させたい場合には、",
                  "　data>nameフォルダの中のname_koukou.txtを弄る必要があります。");
    return 1;
  }
  return 0;
}

}  // namespace

// The selected school's name in the list is drawn in the plain colour, the others as links. All
// ranks are stored 0-based and shown with 1 added.
void choose_koukou_draw() {
  int s = shown_koukou;
  const koukou_rec& k = koukou_table[s];
  int link = color_link(), grey = color_text();
  clear_frame();
  put_text(890, 0, "この高校で決定", link, font16);
  put_text(10, 0, "左のリストから高校を選んで、決まったら右上の決定をクリックしてください", grey, font16);
  put_text(0, 70, "所属選手タイム一覧(工事中)", color_dim(), font16);
  put_text_fmt(300, 30, link, font24, "%.12s", k.name);
  put_text_fmt(300, 60, grey, font16, "ID %d", s);
  put_text(0, 104, "前頁", link, font16);
  put_text(70, 104, "次頁", link, font16);
  put_text_fmt(5, 152, grey, font16, "%d/%d", school_screen_koukou_page + 1, kPages);
  for (int row = 0; row < 20; ++row) {
    int id = 20 * school_screen_koukou_page + row;
    if (id >= KOUKOU_COUNT) break;
    put_text_fmt(0, 176 + 24 * row, id == s ? grey : link, font16, "%.12s", koukou_table[id].name);
  }
  school_page_koukou_figure_draw(s);
  put_text_fmt(380, 60, link, font16, "名声 %d(全国%d位 都道府県内%d位)", k.meisei, k.meisei_rank_national + 1,
               k.meisei_rank_todoufuken + 1);
  put_text(150, 350, "全国順位で選手総入替", link, font16);
  put_text(400, 350, "都道府県順位で選手総入替", link, font16);
  put_text(150, 380, "1500m入学時上位7名平均", grey, font16);
  put_text_fmt(370, 380, grey, font16, "%2d分%02d秒", k.top7_average[0] / 60, k.top7_average[0] % 60);
  put_text_fmt(450, 380, grey, font16, "(全国%d位 都道府県内%d位)", k.top7_rank_national[0] + 1,
               k.top7_rank_todoufuken[0] + 1);
  put_text(0, 660, "高校名検索", link, font16);
  put_text(300, 708, "上のユニ色変更", link, font16);
  put_text(500, 708, "下のユニ色変更", link, font16);
  put_text(300, 748, "↑↓キーで選択高校変更", grey, font16);
  present_frame();
}

void choose_koukou() {
  // Both indices are clamped before the first draw, because the draw reads
  // koukou_table[shown_koukou] and page rows directly.
  if (shown_koukou < 0 || shown_koukou >= KOUKOU_COUNT) shown_koukou = 0;
  if (school_screen_koukou_page < 0 || school_screen_koukou_page >= kPages) school_screen_koukou_page = 0;
  choose_koukou_draw();
  screen_entry_handshake();
  if (window_gone()) return;
  for (;;) {
    int r = koukou_page_input();
    // Return value 2 comes from the "この高校で決定" corner and ends the page with the current school
    // still selected.
    if (window_gone() || r == 2) return;
    if (r == 1) choose_koukou_draw();
    // Every pass pumps, handled or not: a held key or button is seen
    // released before it can act again.
    if (!screen_idle()) return;
  }
}
