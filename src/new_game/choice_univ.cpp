// The university choice page of the easy start: pick the university to
// coach and reshape the university world (names, colours, divisions, seeds,
// fame, allowances, facilities, whole rosters) before the season starts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/cp932.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "new_game/new_game.h"
#include "screens/roster.h"
#include "season/school_year.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

using roster_detail::text_of;

namespace {

// Half-marathon team ranking: the sum of each university's ten best
// theoretical half-marathon times, universities ascending by that sum.
void half_team_ranking() {
  // Static storage lets the captureless sort lambda below read the keys. Each runner's key is
  // theory_times[2], taken here as the half-marathon time the ranking is built on.
  static double key[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    univ_sort_ids[i] = i;
    key[i] = senshu_univ_table[i].theory_times[2];
  }
  // The sort is stable, so runners with equal times keep ascending id order. It rewrites the
  // shared univ_sort_ids and univ_sort_keys on every call, including every redraw of the right
  // half.
  std::stable_sort(univ_sort_ids, univ_sort_ids + SENSHU_UNIV_COUNT,
                   [](int32_t a, int32_t b) { return key[a] < key[b]; });
  double sum[UNIV_COUNT] = {};
  int counted[UNIV_COUNT] = {};
  // Runners are walked fastest first, so each university's sum holds at most its ten best times.
  // Runners with a univ_id outside 0..UNIV_COUNT-1 are skipped, and a university with fewer than
  // ten valid runners sums fewer times.
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    int id = univ_sort_ids[k];
    univ_sort_keys[k] = key[id];
    int u = senshu_univ_table[id].univ_id;
    if (u < 0 || u >= UNIV_COUNT || counted[u] >= 10) continue;
    sum[u] += key[id];
    ++counted[u];
  }
  // Universities are ordered by their sums, with ties kept in id order. univ_team_sort_keys[k]
  // then holds the sum of the university in place k+1.
  for (int u = 0; u < UNIV_COUNT; ++u) univ_finish_order[u] = u;
  std::stable_sort(univ_finish_order, univ_finish_order + UNIV_COUNT,
                   [&sum](int32_t a, int32_t b) { return sum[a] < sum[b]; });
  for (int k = 0; k < UNIV_COUNT; ++k) univ_team_sort_keys[k] = sum[univ_finish_order[k]];
}

// Linear search of univ_finish_order gives a 1-based place. It assumes half_team_ranking has just
// run, and returns 0 if u is not in the order.
int half_place(int u) {
  for (int k = 0; k < UNIV_COUNT; ++k)
    if (univ_finish_order[k] == u) return k + 1;
  return 0;
}

// Every label drawn here shares its coordinates with a click_in_rect test in univ_page_input, so
// moving a label means moving its hit rectangle too. For example, "変更" at (970,270) pairs with the
// rect 970..1018 × 270..286.
void draw_right_half(int u) {
  const univ_rec& r = univ_table[u];
  int link = color_link(), grey = color_text();
  school_page_univ_figure_draw(u);
  put_text_fmt(200, 80, link, font16, "対校戦 %d部所属", game_flags[GF_TAIKOUSEN_DIVISION + u]);
  put_text_fmt(380, 60, link, font16, "理事会・OB会年間おねだり可能額 各%d", r.rijikai_yearly);
  put_text_fmt(380, 80, link, font16, "名声 %d", r.meisei);
  // The coaching power shown is the base value plus ikusei_kouka of every facility row the
  // university owns. For example, base 50 with a dorm (10) and the nutritionist (10) prints 70.
  int power = r.ikuseiryoku;
  for (const facility_kind& f : facility_table)
    if (f.owned[u] == 1) power += f.ikusei_kouka;
  put_text_fmt(580, 80, grey, font16, "育成力 %d", power);
  if (r.seed_ekiden01 == 1) put_text(600, 120, "正月駅伝シード(10月駅伝出場権もあり)", grey, font16);
  if (r.seed_ekiden11 == 1) put_text(600, 144, "11月駅伝シード", grey, font16);
  put_text(600, 180, r.seed_ekiden01 == 1 ? "正月駅伝シードなしに変更する" : "正月駅伝シードありに変更する", link,
           font16);
  put_text(600, 210, r.seed_ekiden11 == 1 ? "11月駅伝シードなしに変更する" : "11月駅伝シードありに変更する", link,
           font16);
  // The ranking is recomputed on each draw, so a roster swap or an edit shows up immediately.
  half_team_ranking();
  put_text(600, 250, "ハーフ机上計算タイム上位10名平均での順位", grey, font16);
  put_text_fmt(970, 250, grey, font16, "%d位", half_place(u));
  put_text(970, 270, "変更", link, font16);

  // Rows 0–3 are the dorm kinds. A result below 0 means the university owns none of them, and the
  // "寮なし" label is drawn at the same spot so it can still be clicked to cycle dorms.
  int dorm = facility_first_owned(0, 3, u);
  if (dorm >= 0) {
    put_text_fmt(150, 112, link, font16, "%s(使用可能年数あと%d年)", text_of(facility_table[dorm].name).s,
                 facility_years_left(dorm, u));
    put_text(530, 112, "年変", link, font16);
  } else {
    put_text(150, 112, "寮なし", link, font16);
  }
  // Rows 4–6 are the scholarship schemes, shown and cycled the same way as the dorm.
  int scheme = facility_first_owned(4, 6, u);
  if (scheme >= 0)
    put_text_fmt(150, 142, link, font16, "%s(あと%d年)", text_of(facility_table[scheme].name).s,
                 facility_years_left(scheme, u));
  else
    put_text(150, 142, "スポーツ特待制度なし", link, font16);
  for (int row = 7; row <= 11; ++row) {
    int y = 172 + 30 * (row - 7);
    if (facility_table[row].owned[u] == 1)
      put_text_fmt(150, y, link, font16, "%s(あと%d年)", text_of(facility_table[row].name).s,
                   facility_years_left(row, u));
    else
      put_text_fmt(150, y, link, font16, "%sなし", text_of(facility_table[row].name).s);
  }
  if (facility_table[10].owned[u] == 1) put_text(530, 262, "年変", link, font16);
  if (facility_table[11].owned[u] == 1) put_text(530, 292, "年変", link, font16);
  put_text(150, 322, "年間維持費一覧(施設を変更した場合、おねだり可能額も変更した方がよいかも)", grey, font16);
  // The upkeep list runs in two columns. For example, row 5 lands at x = 150 + 500 = 650, y = 352
  // + 30·2 = 412.
  for (int i = 0; i < FACILITY_DEFINED_ROWS; ++i)
    put_text_fmt(150 + 500 * (i % 2), 352 + 30 * (i / 2), grey, font16, "%s %d", text_of(facility_table[i].name).s,
                 facility_table[i].nen_ijihi);
  put_text(500, 668, "大きい字の大学名クリックで大学名変更", grey, font16);
  put_text(300, 688, "上のユニフォーム色変更", link, font16);
  put_text(500, 688, "下のユニフォーム色変更", link, font16);
}


// The allowed range runs from 3 − yuukou_nensuu up to 0. For the cross-country course (20 years)
// that is −17..0, the same span new_game_facilities draws from. Cancelling leaves bought_year
// untouched.
void bought_year_prompt(int row, int u) {
  char line[200];
  int lo = 3 - facility_table[row].yuukou_nensuu;
  std::snprintf(line, sizeof line, "現在 %d 年取得ですが、%dから%dまでの範囲で入力願います(ESCでキャンセル)",
                facility_table[row].bought_year[u], lo, 0);
  int v;
  if (choice_ask_number("取得した年を変更できます", line, lo, 0, &v)) facility_table[row].bought_year[u] = v;
}

// "Hit any key" is added only when y is 300, which is the decision_valid layout; roster_swap's
// message carries its own prompt. A 0 from wait_for_press ends the game.
void hit_key_page(const char* message, int x, int y) {
  clear_frame();
  put_text(x, y, message, color_text(), font16);
  if (y == 300) put_text(300, 500, "Hit any key", color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) game_mode = MODE_QUIT;
}

// place is the 1-based half-marathon place. Every runner of the shown university moves to the
// university at that place and vice versa. For example, shown 12 and place 3 holding 7 exchange
// all runners of 12 and 7.
void roster_swap(int place) {
  int u = shown_univ;
  int t = univ_finish_order[place - 1];
  if (t != u)
    for (senshu_univ_rec& r : senshu_univ_table) {
      if (r.univ_id == u)
        r.univ_id = t;
      else if (r.univ_id == t)
        r.univ_id = u;
    }
  // The counts are checked even when t equals u and nothing moved. Success returns silently; any
  // mismatch ends the game after the message.
  int count[UNIV_COUNT] = {};
  int total = 0;
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) {
      ++count[r.univ_id];
      ++total;
    }
  char message[160];
  // The total counts only runners with an in-range univ_id, so any stray id shows up here first.
  if (total != SENSHU_UNIV_COUNT) {
    std::snprintf(message, sizeof message, "入れ替えに失敗、合計人数%d Hit Any Key", total);
  } else {
    int bad = -1;
    // Only the first university whose count differs from SENSHU_PER_UNIV is reported.
    for (int k = 0; k < UNIV_COUNT && bad < 0; ++k)
      if (count[k] != SENSHU_PER_UNIV) bad = k;
    if (bad < 0) return;
    std::snprintf(message, sizeof message, "入れ替えに失敗、%.12s大学割振り人数%d Hit Any Key", univ_table[bad].name,
                  count[bad]);
  }
  hit_key_page(message, 0, 150);
  game_mode = MODE_QUIT;
}

void colour_change(int u, bool upper) {
  // The picker's colour is written only when it returns 1. The three channels go into consecutive
  // unicolor rows starting at UC_R1 for the upper colour or UC_R2 for the lower. The runner model
  // is then retinted and the colours saved.
  if (uniform_color_picker() == 1) {
    int base = upper ? UC_R1 : UC_R2;
    unicolor[base][u] = picker_r;
    unicolor[base + 1][u] = picker_g;
    unicolor[base + 2][u] = picker_b;
    unicolor_tint_univ_model(univ_runner_model[u], u);
    unicolor_save();
  }
  // This pause runs whether or not a colour was picked, so the closing click is not read again by
  // the page.
  wait_ms(200);
}

}  // namespace

// prompt_number takes the maximum before the minimum. how starts as ENTRY_GONE, so if it is left
// unset the game quits. *value is written only on ENTRY_ENTERED, and a cancel keeps the caller's
// old value.
bool choice_ask_number(const char* line1, const char* line2, int min, int max, int* value) {
  clear_frame();
  put_text(100, 150, line1, color_text(), font16);
  put_text(100, 170, line2, color_text(), font16);
  present_frame();
  int how = ENTRY_GONE;
  int v = prompt_number(200, 200, max, min, 1, &how);
  if (how == ENTRY_GONE) game_mode = MODE_QUIT;
  if (how != ENTRY_ENTERED) return false;
  *value = v;
  return true;
}

// name is edited through a local copy, and is written back only when the field reports 1. A status
// of −1 ends the game; any other non-zero status just closes the field.
void choice_rename(char (&name)[NAME_LEN], const char* school_kind_note, const char* list_file_note) {
  int field = text_field_new(12, 1, 0, 0, 0, 0);
  if (field < 0) return;
  char current[NAME_LEN];
  cp932_copy(current, sizeof current, name);
  text_field_preset(current, field);
  text_field_focus(field);
  int status = 0;
  // The loop redraws every pass until the field reports a status or screen_idle fails. In the
  // second case status stays 0 and the name is kept.
  for (;;) {
    clear_frame();
    put_text_fmt(300, 150, color_text(), font16, "%sの名前変更", current);
    put_text(300, 180, "全角6文字以内で入力してください（ESCでキャンセル、ENTERで確定）", color_text(), font16);
    put_text(0, 708, school_kind_note, color_text(), font16);
    put_text(0, 728, list_file_note, color_text(), font16);
    put_text(0, 748, "　ただし、自己責任でお願いします。", color_text(), font16);
    ime_mode_draw(640, 480);
    text_field_draw(280, 417, field);
    present_frame();
    status = text_field_status(field);
    if (status != 0) break;
    if (!screen_idle()) break;
  }
  if (status == 1) {
    char typed[64] = {};
    text_field_read(typed, field);
    // The typed text, up to a 64-byte zero-filled buffer, is copied into name with a NAME_LEN
    // limit.
    cp932_copy(name, NAME_LEN, typed);
  }
  text_field_free(field);
  if (status == -1) game_mode = MODE_QUIT;
  // The wait screen is skipped once the window is gone.
  if (window_gone()) return;
  clear_frame();
  put_text(300, 180, "少々お待ちください…", color_text(), font16);
  present_frame();
  wait_ms(1000);
  wait_ms(200);
}

// The left list shows 20 universities per page over two pages, ids 20·page through 20·page+19. The
// shown university is drawn grey, the others in the link colour. The right half is drawn only when
// school_screen_facilities is 1.
void choose_university_draw() {
  int u = shown_univ;
  int link = color_link(), grey = color_text();
  clear_frame();
  put_text(890, 0, "この大学で決定", link, font16);
  put_text(10, 0, "左のリストから大学を選んで、決まったら右上の決定をクリックしてください", grey, font16);
  put_text_fmt(300, 30, link, font24, "%.12s", univ_table[u].name);
  put_text_fmt(300, 60, grey, font16, "ID %d", u);
  put_text(0, 70, "所属選手タイム一覧", link, font16);
  // Each page button turns grey at its end of the range, and the matching click handler does
  // nothing there.
  put_text(0, 104, "前頁", school_screen_univ_page > 0 ? link : grey, font16);
  put_text(70, 104, "次頁", school_screen_univ_page < 1 ? link : grey, font16);
  put_text_fmt(38, 104, grey, font16, "%d/2", school_screen_univ_page + 1);
  for (int k = 0; k < 20; ++k) {
    int id = 20 * school_screen_univ_page + k;
    put_text_fmt(0, 128 + 24 * k, id == u ? grey : link, font16, "%.12s", univ_table[id].name);
  }
  put_text(300, 708, "↑↓キーで選択大学変更", grey, font16);
  put_text(100, 728, "監督をする大学を決めたら右上の「この大学で決定」をクリックしてください", grey, font16);
  put_text(100, 748, "緑色の文字をクリックでいろいろ変更できる箇所があります", grey, font16);
  if (school_screen_facilities == 1) draw_right_half(u);
  present_frame();
}

namespace {

// The decision checks; true when every count is right.
bool decision_valid() {
  // divisions is indexed 1–4 and slot 0 stays unused. A university whose division is outside 1–4
  // is not counted, so its division comes up short.
  int seeds01 = 0, seeds11 = 0, divisions[5] = {};
  for (int u = 0; u < UNIV_COUNT; ++u) {
    seeds01 += univ_table[u].seed_ekiden01 == 1;
    seeds11 += univ_table[u].seed_ekiden11 == 1;
    int d = game_flags[GF_TAIKOUSEN_DIVISION + u];
    if (d >= 1 && d <= 4) ++divisions[d];
  }
  bool ok = true;
  char line[200];
  // Each failed rule shows its own page and marks the whole check failed. Later rules are skipped
  // once the window is gone.
  auto fail = [&](const char* text) {
    ok = false;
    hit_key_page(text, 100, 300);
    wait_ms(200);
  };
  // The counts required here (10 January seeds, 8 November seeds, 10 schools per division) are the
  // same counts reset_univ sets up at start.
  if (seeds01 != 10) {
    std::snprintf(line, sizeof line, "正月駅伝のシード校数が %d 校になってしまっています　10校にしてください", seeds01);
    fail(line);
  }
  if (!window_gone() && seeds11 != 8) {
    std::snprintf(line, sizeof line, "11月駅伝のシード校数が %d 校になってしまっています　8校にしてください", seeds11);
    fail(line);
  }
  for (int d = 1; d <= 4 && !window_gone(); ++d)
    if (divisions[d] != 10) {
      std::snprintf(line, sizeof line, "対校戦 %d部の学校数が %d 校になってしまっています　10校にしてください", d,
                    divisions[d]);
      fail(line);
    }
  return ok;
}

// Funds are 2000 plus a fixed amount for each owned row, including row 3. For example, owning rows
// 1 and 5 gives 2000 + 1000 + 5000 = 8000.
void set_all_funds() {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    auto has = [u](int row) { return facility_table[row].owned[u] == 1; };
    univ_table[u].funds = 2000 + (has(1) ? 1000 : 0) + (has(2) ? 1000 : 0) + (has(3) ? 12000 : 0) +
                          (has(5) ? 5000 : 0) + (has(6) ? 11000 : 0) + (has(10) ? 600 : 0) + (has(11) ? 1200 : 0);
  }
}

// Any value other than 1 becomes 1, so the flag always ends up as 0 or 1. bought_year is left as
// it was.
void toggle(int row, int u) { facility_table[row].owned[u] = facility_table[row].owned[u] == 1 ? 0 : 1; }

// One pass of the page's inputs: 1 handled (redraw), 2 the page ends, 0 nothing.
int univ_page_input() {
  // The handlers are tested in order, and the first hit acts and returns. Each pass therefore does
  // at most one thing.
  int u = shown_univ;
  char line[200];
  int v;
  if (click_in_rect(890, 0, 1023, 16) == 1) {
    // Funds are recomputed only once the counts pass. A failed check returns 1 so the page redraws
    // after the message pages.
    if (decision_valid()) {
      set_all_funds();
      return 2;
    }
    return 1;
  }
  if (click_in_rect(200, 80, 328, 96) == 1) {
    int& d = game_flags[GF_TAIKOUSEN_DIVISION + u];
    // The division cycles 1→2→3→4→1. Any out-of-range value restarts at 1.
    d = d >= 4 || d < 1 ? 1 : d + 1;
    return 1;
  }
  // Rows 7–9 toggle on their own lines. Rows 10 and 11 are handled separately below because they
  // also have a bought-year button at x = 530.
  for (int row = 7; row <= 9; ++row) {
    int y = 172 + 30 * (row - 7);
    if (click_in_rect(150, y, 470, y + 16) == 1) {
      toggle(row, u);
      return 1;
    }
  }
  if (click_in_rect(150, 262, 470, 278) == 1) {
    toggle(10, u);
    return 1;
  }
  // A click on the "年変" spot does nothing while row 10 is unowned, but still counts as handled.
  if (click_in_rect(530, 262, 578, 278) == 1) {
    if (facility_table[10].owned[u] == 1) bought_year_prompt(10, u);
    return 1;
  }
  if (click_in_rect(150, 292, 470, 308) == 1) {
    toggle(11, u);
    return 1;
  }
  if (click_in_rect(530, 292, 578, 308) == 1) {
    if (facility_table[11].owned[u] == 1) bought_year_prompt(11, u);
    return 1;
  }
  if (click_in_rect(530, 112, 578, 128) == 1) {
    int dorm = facility_first_owned(0, 3, u);
    if (dorm >= 0) bought_year_prompt(dorm, u);
    return 1;
  }
  // The dorm cycles none→0→1→2→3→none. When the first owned row is 3, all four stay cleared.
  // bought_year of the new dorm is kept from before.
  if (click_in_rect(150, 112, 470, 128) == 1) {
    int dorm = facility_first_owned(0, 3, u);
    for (int row = 0; row <= 3; ++row) facility_table[row].owned[u] = 0;
    if (dorm < 3) facility_table[dorm + 1].owned[u] = 1;  // none (-1) -> row 0
    return 1;
  }
  if (click_in_rect(150, 142, 470, 158) == 1) {
    int scheme = facility_first_owned(4, 6, u);
    for (int row = 4; row <= 6; ++row) facility_table[row].owned[u] = 0;
    // The scheme cycles none→4→5→6→none. A newly chosen scheme gets bought_year 1.
    int next = scheme < 0 ? 4 : scheme < 6 ? scheme + 1 : -1;
    if (next >= 0) {
      facility_table[next].owned[u] = 1;
      facility_table[next].bought_year[u] = 1;
    }
    return 1;
  }
  if (click_in_rect(380, 60, 700, 76) == 1) {
    std::snprintf(line, sizeof line, "現在各 %d ですが、1000から100000までの範囲で入力願います(ESCでキャンセル)",
                  univ_table[u].rijikai_yearly);
    // One number sets both the board and alumni yearly allowances, which the label shows as "各".
    if (choice_ask_number("おねだり可能額を変更できます", line, 1000, 100000, &v))
      univ_table[u].rijikai_yearly = univ_table[u].obkai_yearly = v;
    return 1;
  }
  if (click_in_rect(380, 80, 508, 96) == 1) {
    std::snprintf(line, sizeof line, "現在 %d ですが、1から100000までの範囲で入力願います(ESCでキャンセル)",
                  univ_table[u].meisei);
    if (choice_ask_number("名声を変更できます", line, 1, 100000, &v)) univ_table[u].meisei = v;
    return 1;
  }
  if (click_in_rect(970, 270, 1018, 286) == 1) {
    std::snprintf(line, sizeof line, "現在%d位ですが、1から40までの範囲で入力願います(ESCでキャンセル)", half_place(u));
    // The entered place is passed straight to roster_swap, which ends the game if the resulting
    // counts are wrong.
    if (choice_ask_number("何位の大学と選手を総入れ替えしますか？", line, 1, 40, &v)) roster_swap(v);
    return 1;
  }
  if (click_in_rect(600, 180, 840, 196) == 1) {
    univ_rec& r = univ_table[u];
    // The October relay entry follows the January seed, as the drawn note says.
    r.seed_ekiden01 = r.seed_ekiden01 == 1 ? 0 : 1;
    r.in_ekiden10 = r.seed_ekiden01;
    return 1;
  }
  if (click_in_rect(600, 210, 840, 226) == 1) {
    univ_table[u].seed_ekiden11 = univ_table[u].seed_ekiden11 == 1 ? 0 : 1;
    return 1;
  }
  if (click_in_rect(300, 688, 492, 704) == 1) {
    colour_change(u, true);
    return 1;
  }
  if (click_in_rect(500, 688, 692, 704) == 1) {
    colour_change(u, false);
    return 1;
  }
  if (click_in_rect(0, 70, 160, 86) == 1) {
    univ_roster_view();  // the list of shown_univ (= u)
    return 1;
  }
  if (click_in_rect(300, 30, 492, 54) == 1) {
    choice_rename(univ_table[u].name, "※新たに新規ゲームスタートさせても大学名の変更を保持させたい場合には、",
                  "　data>nameフォルダの中のname_univ.txtを弄る必要があります。");
    return 1;
  }
  // Up and down wrap around the ends, and the list page follows the chosen id (20 and above is
  // page 1). The 200 ms wait sets the repeat rate while the key is held.
  if (!inactive_guard() && key_held(DIK_UP)) {
    shown_univ = u == 0 ? UNIV_COUNT - 1 : u - 1;
    school_screen_univ_page = shown_univ >= 20 ? 1 : 0;
    wait_ms(200);
    return 1;
  }
  if (!inactive_guard() && key_held(DIK_DOWN)) {
    shown_univ = u == UNIV_COUNT - 1 ? 0 : u + 1;
    school_screen_univ_page = shown_univ >= 20 ? 1 : 0;
    wait_ms(200);
    return 1;
  }
  if (click_in_rect(0, 104, 32, 120) == 1) {
    if (school_screen_univ_page > 0) --school_screen_univ_page;
    wait_ms(200);
    return 1;
  }
  if (click_in_rect(70, 104, 102, 120) == 1) {
    if (school_screen_univ_page < 1) ++school_screen_univ_page;
    wait_ms(200);
    return 1;
  }
  // Rows are 24 px apart, matching the list drawn in choose_university_draw.
  for (int k = 0; k < 20; ++k)
    if (click_in_rect(0, 128 + 24 * k, 96, 144 + 24 * k) == 1) {
      shown_univ = 20 * school_screen_univ_page + k;
      wait_ms(200);
      return 1;
    }
  return 0;
}

}  // namespace

void choose_university() {
  // Out-of-range page or university values are reset before the first draw indexes univ_table with
  // them.
  if (school_screen_univ_page < 0 || school_screen_univ_page > 1) school_screen_univ_page = 0;
  if (shown_univ < 0 || shown_univ >= UNIV_COUNT) shown_univ = 0;
  choose_university_draw();
  // The entry handshake runs after the first frame is on screen and before any input is read.
  screen_entry_handshake();
  if (window_gone()) return;
  for (;;) {
    int r = univ_page_input();
    // A window loss or an accepted decision ends the page. Any other result keeps looping.
    if (window_gone() || r == 2) return;
    if (r == 1) choose_university_draw();
    // Every pass pumps, handled or not: a held key or button is seen
    // released before it can act again.
    if (!screen_idle()) return;
  }
}
