// The graduates browser (卒業生表示): the university runners who graduated,
// by university and graduation year, from the graduates archive
// "data/r/r.dat" that the school-year turnover appends to on 25 March. The
// page lists the first ten graduates found (fewer when the year had fewer)
// and shows the card of one of them as he stood at graduation, with a link to
// his high-school card. Changes no
// game data besides its own selection and buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "screens/graduates_archive.h"
#include "screens/runner_screen_internal.h"
#include "screens/views.h"
#include "season/growth.h"
#include "season/school_year.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {

// What the last search left on the page.
graduates_search_end last_search = GRADUATES_END;
// Graduates the last search put in the view slots (0..10).
int found = 0;


int green() { return color_link(); }

// Keeps the selection inside its ranges (a damaged save cannot send the page
// outside the tables).
void clamp_selection() {
  if (graduates_univ < 0 || graduates_univ >= UNIV_COUNT) graduates_univ = 0;
  if (graduates_selected < 0 || graduates_selected > 9) graduates_selected = 0;
  if (graduates_year < 2) graduates_year = 2;
  if (runner_screen_univ_page < 0 || runner_screen_univ_page > 1) runner_screen_univ_page = 0;
}

bool messages_pumped() { return pump_messages() != -1; }

// The chosen university's graduates of the chosen year, from the archive's
// start (no archive yet: nobody has graduated).
graduates_search_end graduates_search() {
  found = 0;
  FILE* f = game_fopen(R_DAT, "rb");
  if (!f) return GRADUATES_END;
  const graduates_search_end result =
      graduates_archive_search(f, game_file_size(R_DAT), graduates_univ, graduates_year, &found, messages_pumped);
  std::fclose(f);
  return result;
}

struct min_sec {
  int m, s;
};
min_sec split_time(int32_t t) { return {t / 60, t - 60 * (t / 60)}; }

const char* grade_letter(int32_t value) { return rank_letter(ability_rank(value)); }

void draw_page_frame() {
  put_text(890, 0, "戻る(ENTER)＞＞", green(), font16);
  put_text(300, 708, "↑↓キーで選択選手変更", color_text(), font16);
  put_text_fmt(38, 104, color_text(), font16, "%d/2", runner_screen_univ_page + 1);
  put_text(0, 104, "前頁", runner_screen_univ_page == 0 ? color_text() : green(), font16);
  put_text(70, 104, "次頁", runner_screen_univ_page == 0 ? green() : color_text(), font16);
  for (int i = 0; i < 20; ++i) {
    const int u = 20 * runner_screen_univ_page + i;
    put_text(0, 128 + 24 * i, text_of(univ_table[u].name).s, u == graduates_univ ? color_text() : green(), font16);
  }
  put_text(122, 65, "卒業年指定", green(), font16);
  put_text_fmt(140, 85, color_text(), font16, "%d年卒", graduates_year);
  put_text(122, 104, "前年", green(), font16);
  put_text(192, 104, "次年", green(), font16);
}

void draw_graduate_list() {
  for (int n = 0; n < found; ++n) put_text(112, 128 + 24 * n, text_of(graduate_view_buf[n].name).s, green(), font16);
  put_text(112, 128 + 24 * graduates_selected, text_of(graduate_view_buf[graduates_selected].name).s, color_text(),
           font16);
}




void draw_graduate_card() {
  const senshu_univ_rec& u = graduate_view_buf[graduates_selected];
  const senshu_koukou_rec& k = graduate_view_koukou_buf[graduates_selected];
  put_text_fmt(300, 30, color_text(), font24, "%s(%d年卒)", text_of(u.name).s, u.grad_year);
  put_text(550, 30, text_of(univ_table[univ_safe(u.univ_id)].name).s, color_text(), font24);
  put_text_fmt(710, 20, color_text(), font16, "スピード%s スタミナ%s 登り%s 下り%s", rank_letter(u.speed_rank),
               rank_letter(u.stamina_rank), grade_letter(u.uphill), grade_letter(u.downhill));
  put_text_fmt(710, 40, color_text(), font16, "単%s 気%s カリ%s 風%s 暑%s 寒%s 安%s 回%s", grade_letter(u.solo),
               grade_letter(u.temper), grade_letter(u.charisma), grade_letter(u.wind_res), grade_letter(u.heat_res),
               grade_letter(u.cold_res), grade_letter(u.stability), grade_letter(u.recovery));
  const int32_t power = base_power_value(u);
  put_text_fmt(710, 60, color_text(), font16, "基本走力%s(%d)", rank_letter(base_power_class(power)), power);
  put_text_fmt(300, 60, color_text(), font16, "通算ID %d", u.tsuusan_id);
  draw_univ_times(u);
  put_text(550, 84, target_label(u.training_target), color_text(), font16);
  put_text(300, 204, "メモ：", color_text(), font16);
  put_text(348, 204, text_of(u.memo).s, color_text(), font16);
  // Only a school inside the table is named and linked (-1: none recorded).
  if (koukou_ok(k.koukou_id)) {
    put_text_fmt(300, 224, color_text(), font16, "出身高校: %s", text_of(koukou_table[k.koukou_id].name).s);
    put_text(550, 224, "高校時代の成績を表示", green(), font16);
  } else {
    put_text(300, 224, "出身高校: 不明", color_text(), font16);
    put_text(550, 224, "高校時代の成績を表示", color_dim(), font16);
  }
  draw_univ_results(u);
  min_sec t = split_time(u.entrance_5000);
  put_text_fmt(120, 610, color_text(), font16, "入学時%02d分%02d秒", t.m, t.s);
  t = split_time(u.theory_times[0]);
  put_text_fmt(0, 670, color_text(), font16, "理論値5000m  %02d分%02d秒", t.m, t.s);
  t = split_time(u.theory_times[1]);
  put_text_fmt(0, 690, color_text(), font16, "理論値10000m %02d分%02d秒", t.m, t.s);
  t = split_time(u.theory_times[2]);
  put_text_fmt(0, 710, color_text(), font16, "理論値ハーフ %02d分%02d秒", t.m, t.s);
  if (u.tenacity <= 99) put_text_fmt(570, 710, color_text(), font16, "長距離粘り%2d　スパート力%2d", u.tenacity, u.spurt);
  put_text_fmt(0, 730, color_text(), font16, "実力変化回数 %d回", u.growth_steps);
  struct trait {
    const char* format;
    int x;
    int32_t value;
  };
  const trait traits[9] = {
      {"回復力%2d", 250, u.recovery},   {"安定感%2d", 330, u.stability}, {"気強さ%2d", 410, u.temper},
      {"カリス%2d", 490, u.charisma},   {"風耐性%2d", 570, u.wind_res},  {"暑耐性%2d", 650, u.heat_res},
      {"寒耐性%2d", 730, u.cold_res},   {"登り適性%2d", 810, u.uphill},  {"下り適性%2d", 900, u.downhill},
  };
  for (const trait& tr : traits) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    put_text_fmt(tr.x, 730, color_text(), font16, tr.format, tr.value);
#pragma GCC diagnostic pop
  }
  put_text_fmt(0, 750, color_text(), font16, "限界突破回数 %d回", u.limit_breaks);
  put_text_fmt(170, 750, color_text(), font16, "限界直面回数 %d回", u.limit_hits);
  put_text_fmt(470, 750, color_text(), font16, "単独走%2d", u.solo);
  put_text_fmt(650, 750, color_text(), font16, "成長タイプ%2d", graduates_pattern[graduates_selected]);
}

// The year question of "卒業年指定". False when the browser is to close
// (Escape, or the window went away).
bool ask_graduation_year() {
  clear_frame();
  const int last = game_year > 2 ? game_year : 2;
  put_text_fmt(100, 200, color_text(), font16,
               "何年（2～%d）卒業の選手を表示しますか？（ESCキーでキャンセル、ENTERで確定）", game_year);
  present_frame();
  int how = ENTRY_GONE;
  const int v = prompt_number(100, 230, last, 2, 1, &how);
  if (how == ENTRY_CANCELLED) return false;
  if (how != ENTRY_ENTERED) {
    game_mode = MODE_QUIT;
    return false;
  }
  graduates_year = v;
  // The Enter that ended the entry must not act as "戻る(ENTER)".
  if (!wait_enter_up()) return false;
  graduates_draw();
  wait_ms(300);
  return !window_gone();
}

// Redraws after a change; false when the window went away.
bool redraw_and_pause() {
  graduates_draw();
  if (window_gone()) return false;
  click_pause();
  return true;
}

}  // namespace

bool graduates_page_full() { return last_search == GRADUATES_FULL; }
int graduates_found() { return last_search == GRADUATES_GONE ? 0 : found; }

void graduates_draw() {
  clamp_selection();
  clear_frame();
  put_text(240, 372, "走り込み中です…", color_text(), font16);
  present_frame();
  last_search = graduates_search();
  if (last_search == GRADUATES_GONE) {
    game_mode = MODE_QUIT;
    return;
  }
  clear_frame();
  draw_page_frame();
  if (last_search == GRADUATES_DAMAGED) put_text(300, 30, "data/r/r.datの読み込みに失敗", color_error(), font16);
  if (found > 0) {
    // The selection stays on a graduate of the page.
    if (graduates_selected >= found) graduates_selected = found - 1;
    draw_graduate_list();
    draw_graduate_card();
  }
  present_frame();
}

void graduates_view() {
  graduates_draw();
  if (window_gone()) return;
  screen_entry_handshake();
  for (;;) {
    if (window_gone()) return;
    if (click_in_rect(890, 0, 1023, 16) == 1) {
      click_pause();
      return;
    }
    if (key_pressed(DIK_RETURN) == 1) {
      click_pause();
      return;
    }
    if (window_gone()) return;
    // The high-school card only of a graduate on the page with a known school.
    if (graduates_found() > 0 && koukou_ok(graduate_view_koukou_buf[graduates_selected].koukou_id) &&
        click_in_rect(550, 224, 742, 240) == 1) {
      graduate_koukou_card_draw();
      while (!window_gone() && click_in_rect(10, 30, 90, 46) != 1)
        if (!screen_idle()) return;
      if (window_gone()) return;
      graduates_draw();
      continue;
    }
    // A held arrow steps once per redraw and pause.
    while (key_held(DIK_UP) == 1) {
      graduates_selected = graduates_selected <= 0 ? std::max(found - 1, 0) : graduates_selected - 1;
      if (!redraw_and_pause() || !screen_idle()) return;
    }
    while (key_held(DIK_DOWN) == 1) {
      graduates_selected = graduates_selected >= found - 1 ? 0 : graduates_selected + 1;
      if (!redraw_and_pause() || !screen_idle()) return;
    }
    if (click_in_rect(0, 104, 32, 120) == 1 && runner_screen_univ_page > 0) {
      --runner_screen_univ_page;
      if (!redraw_and_pause()) return;
    }
    if (click_in_rect(70, 104, 102, 120) == 1 && runner_screen_univ_page < 1) {
      ++runner_screen_univ_page;
      if (!redraw_and_pause()) return;
    }
    for (int j = 0; j < 20; ++j) {
      const int y = 128 + 24 * j;
      if (click_in_rect(0, y, 96, y + 16) == 1) {
        graduates_univ = 20 * runner_screen_univ_page + j;
        if (!redraw_and_pause()) return;
        break;
      }
    }
    if (click_in_rect(122, 104, 154, 120) == 1 && graduates_year > 2) {
      --graduates_year;
      if (!redraw_and_pause()) return;
    }
    if (click_in_rect(192, 104, 224, 120) == 1 && graduates_year < INT32_MAX) {
      ++graduates_year;
      if (!redraw_and_pause()) return;
    }
    for (int n = 0; n < found; ++n) {
      const int y = 128 + 24 * n;
      if (click_in_rect(112, y, 256, y + 16) == 1) {
        graduates_selected = n;
        if (!redraw_and_pause()) return;
        break;
      }
    }
    if (click_in_rect(122, 65, 218, 81) == 1 && !ask_graduation_year()) return;
    if (!screen_idle()) return;
  }
}
