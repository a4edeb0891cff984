// The runner list every page of a school's runners draws with: the sort keys
// under roster_sort_key, the row cells (state, traits, times, sort heads), and
// the university list with its controls as the roster page shows it. The
// roster pages, the relays' entry lists, the summer camp and the new game's
// university choice list their runners through it.
#include "frame/runner_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "world/time_model.h"
#include "world/world_tables.h"

// ---- keys and cells ------------------------------------------------------------------

namespace roster_detail {

// The runners sorted by ascending key, with ids and keys both rewritten in that order. The work
// arrays are static and sized SENSHU_UNIV_COUNT, so n is clamped to that size. Example: keys {2,
// 1, 2} with ids {a, b, c} give order 1, 0, 2, so the ids become b, a, c.
void sort_ids_by_keys(int32_t* ids, double* keys, int n) {
  static int32_t order[SENSHU_UNIV_COUNT];
  static int32_t ids_copy[SENSHU_UNIV_COUNT];
  static double keys_copy[SENSHU_UNIV_COUNT];
  n = std::clamp(n, 0, SENSHU_UNIV_COUNT);
  for (int i = 0; i < n; ++i) {
    // NaN compares false against everything and would break the comparator's ordering; as
    // +infinity it sorts last and is written back that way.
    if (std::isnan(keys[i])) keys[i] = std::numeric_limits<double>::infinity();
    order[i] = i;
    ids_copy[i] = ids[i];
    keys_copy[i] = keys[i];
  }
  // Position breaks ties, so the order is the stable one without a buffer.
  std::sort(order, order + n, [](int32_t a, int32_t b) {
    return keys_copy[a] < keys_copy[b] || (keys_copy[a] == keys_copy[b] && a < b);
  });
  for (int i = 0; i < n; ++i) {
    ids[i] = ids_copy[order[i]];
    keys[i] = keys_copy[order[i]];
  }
}

// Row k's band spans y 49 + pitch·k through 17 px below it, one pixel above row_y. Even rows are
// filled with the panel colour and every row gets a dim outline. With a pitch of 30, row 1 covers
// 79..96.
void draw_row_bands(int count, int pitch) {
  for (int k = 0; k < count; ++k) {
    const int y0 = 49 + pitch * k;
    if (k % 2 == 0) paint_rect(0, y0, 1023, y0 + 17, color_panel(), 1);
    paint_rect(0, y0, 1023, y0 + 17, color_dim(), 0);
  }
}

void draw_state_cells(int y, int32_t fatigue, int32_t condition, int32_t injured) {
  put_text_fmt(220, y, color_text(), font16, "%3d", fatigue);
  put_text_fmt(260, y, color_text(), font16, "%3d", condition);
  // The fill is painted after the two numbers, so an injured runner's fatigue and condition are
  // hidden under 怪我.
  if (injured == 1) {
    paint_rect(220, y, 299, y + 17, color_highlight(), 1);
    put_text(220, y, "怪我", color_error(), font16);
  }
}

void draw_trait_cells(int y, const int32_t (&traits)[10]) {
  for (int i = 0; i < 10; ++i)
    put_text(340 + 20 * i, y, rank_letter(ability_rank(traits[i])), color_text(), font16);
}

// Truncates to whole seconds and splits them into minutes and the remaining seconds: 905.7 gives
// 905, which is 15 minutes and 5 seconds, or "15分05秒" with that format. With no time the buffer is
// left empty and the result is false; a size of 0 writes nothing.
bool time_text(char* out, size_t size, double seconds, const char* format) {
  if (size == 0) return false;
  out[0] = '\0';
  if (no_time(seconds)) return false;
  const int32_t t = trunc_i32(seconds);
  const int32_t m = t / 60;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(out, size, format, m, t - 60 * m);
#pragma GCC diagnostic pop
  return true;
}

void draw_time_cell(int x, int y, double seconds, const char* format) {
  char text[32];
  if (time_text(text, seconds, format)) put_text(x, y, text, color_text(), font16);
}

// The head of the active sort key is drawn in the text colour and every other head in the link
// colour.
void draw_sort_head(int key, int x, int y, const char* text, int font) {
  put_text(x, y, text, roster_sort_key == key ? color_text() : color_link(), font);
}

double univ_roster_key(int32_t id) { return univ_roster_key(id, roster_sort_key); }

// Keys sort ascending, so traits where more is better are negated, and grade becomes 4 − grade to
// put fourth years first. With souryoku_hyoji set, key 7 is curve_b scaled by 10000, truncated and
// negated: 0.01234 gives −123. Otherwise keys 6 and 7 use theory_times[3] and [4]. Keys from 8 up
// go to state_trait_key.
double univ_roster_key(int32_t id, int32_t key) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  const bool latest = best_or_latest == 1;
  switch (key) {
    case 0: return latest ? r.latest_half : r.best_half;
    case 1: return latest ? r.latest_10000 : r.best_10000;
    case 2: return latest ? r.latest_5000 : r.best_5000;
    case 3: return -r.tenacity;
    case 4: return -r.spurt;
    case 5: return 4 - r.grade;
    case 6: return souryoku_hyoji != 0 ? base_power_value(r) : r.theory_times[3];
    case 7: return souryoku_hyoji != 0 ? -static_cast<double>(trunc_i32(r.curve_b * 10000.0)) : r.theory_times[4];
    default: return state_trait_key(r, key);
  }
}


// Keys 0..2 follow the high-school heads (10000, 5000, 1500), which differ from the university
// keys. Grades run to 3, and keys 6 and 7 use the model time at 1500 m and 10000 m.
double koukou_roster_key(int32_t id) {
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  switch (roster_sort_key) {
    case 0: return r.best_10000;
    case 1: return r.best_5000;
    case 2: return r.best_1500;
    case 5: return 3 - r.grade;
    case 6: return koukou_model_time(id, 1500.0);
    case 7: return koukou_model_time(id, 10000.0);
    default: return state_trait_key(r, roster_sort_key);  // 0 for 3 and 4
  }
}

void draw_koukou_row(int32_t id, int y) {
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  const int grey = color_text();
  put_text_fmt(70, y, color_link(), font16, "%s(%d)", text_of(r.name).s, r.grade);
  put_text(202, y, rank_letter(r.speed_rank), grey, font16);
  put_text(212, y, rank_letter(r.stamina_rank), grey, font16);
  draw_state_cells(y, r.fatigue, r.condition, r.injured);
  const int32_t traits[10] = {r.uphill,   r.downhill, r.solo,    r.temper,    r.charisma,
                              r.wind_res, r.heat_res, r.cold_res, r.stability, r.recovery};
  draw_trait_cells(y, traits);
  put_text_fmt(540, y, grey, font16, "%d", r.limit_breaks);
  draw_time_cell(580, y, r.best_10000);
  draw_time_cell(670, y, r.best_5000);
  draw_time_cell(760, y, r.best_1500);
  // The 突破 head is redrawn with every row at its fixed spot, so its colour follows
  // roster_sort_key.
  draw_sort_head(8, 536, 34, "突破", font12);
}

}  // namespace roster_detail

using namespace roster_detail;

namespace {

// A sort key with the rectangle that selects it.
struct sort_box {
  int key, x1, y1, x2, y2;
};
// In the order a pass tests them.
const sort_box kUnivSortBoxes[] = {
    {6, 147, 17, 183, 32},  {7, 183, 17, 219, 32},  {5, 235, 30, 283, 46}, {0, 580, 30, 664, 46},
    {1, 670, 30, 754, 46},  {2, 760, 30, 844, 46},  {3, 850, 30, 874, 46}, {4, 890, 30, 914, 46},
    {8, 536, 30, 572, 46},  {9, 220, 17, 244, 29},  {10, 260, 17, 284, 29},
};

// The twenty-row mode shows 20 rows at a 30 px pitch; otherwise 40 rows at 18 px. Row 3 sits at y
// 140 in the first mode and y 104 in the second.
int rows_on_page() { return roster_twenty_rows == 1 ? 20 : 40; }
int row_pitch() { return roster_twenty_rows == 1 ? 30 : 18; }
int row_y(int r) { return 50 + row_pitch() * r; }
// The runner on row r of the page shown, -1 for none.
int32_t row_runner(int r) {
  // On page 1 of the twenty-row mode, row r reads list_row_ids[20 + r], matching where
  // univ_list_draw stored the ids. Empty slots hold −1, and any id outside the table also gives
  // −1.
  const int pos = roster_twenty_rows == 1 ? 20 * roster_page + r : r;
  if (pos < 0 || pos >= 40) return -1;
  const int32_t id = list_row_ids[pos];
  return (id >= 0 && id < SENSHU_UNIV_COUNT) ? id : -1;
}

void draw_univ_heads() {
  const bool latest = best_or_latest == 1;
  put_text(380, 15, "best表示", latest ? color_link() : color_text(), font12);
  put_text(530, 15, "直近表示", latest ? color_text() : color_link(), font12);
  draw_sort_head(0, 580, 30, latest ? "直近ハーフ順" : "bestハーフ順", font12);
  draw_sort_head(1, 670, 30, latest ? "直近1万順" : "best1万順", font12);
  draw_sort_head(2, 760, 30, latest ? "直近5千順" : "best5千順", font12);
  draw_sort_head(3, 850, 30, "粘り", font12);
  draw_sort_head(4, 890, 30, "スパ", font12);
  draw_sort_head(5, 235, 30, "学年順", font16);
  draw_sort_head(6, 147, 17, souryoku_hyoji != 0 ? "走力" : "スピ", font12);
  draw_sort_head(7, 183, 17, souryoku_hyoji != 0 ? "距離" : "スタ", font12);
  draw_sort_head(9, 220, 17, "疲労", font12);
  draw_sort_head(10, 260, 17, "調子", font12);
  for (int i = 0; i < 10; ++i) draw_sort_head(11 + i, 336 + 20 * i, 30, trait_heads[i], font16);
}

// Special training 0 shows the runner's training target; 1..10 shows that trait's head; any other
// value shows no sign.
const char* training_sign(const senshu_univ_rec& r, int32_t tokkun) {
  if (tokkun == 0) {
    if (r.training_target == training_target_track5000) return "5千";
    if (r.training_target == training_target_track10000) return "1万";
    return "23k";
  }
  if (tokkun >= 1 && tokkun <= 10) return trait_heads[tokkun - 1];
  return nullptr;
}

void draw_univ_row(int32_t id, int y) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  const int grey = color_text();
  // During the new game's setup, names are drawn grey instead of as links.
  put_text_fmt(70, y, new_game_setup != 0 ? grey : color_link(), font16, "%s(%d)", text_of(r.name).s, r.grade);
  if (souryoku_hyoji == 0) {
    put_text(202, y, rank_letter(r.speed_rank), grey, font16);
    put_text(212, y, rank_letter(r.stamina_rank), grey, font16);
  } else {
    // The suited distance is shown only when the index falls within 0..250, the range this code
    // reads suited_distance_km over.
    const int32_t idx = distance_aptitude_index(r.curve_b);
    if (idx >= 0 && idx <= 250) put_text_fmt(202, y, grey, font16, "%2d", suited_distance_km[idx]);
    put_text(190, y, rank_letter(base_power_rank(id)), grey, font16);
  }
  draw_state_cells(y, r.fatigue, r.condition, r.injured);
  if (const char* sign = training_sign(r, tokkun_type[id]))
    put_text(300, y, sign, (r.univ_id == player_univ && new_game_setup == 0) ? color_link() : grey, font16);
  const int32_t traits[10] = {r.uphill,   r.downhill, r.solo,    r.temper,    r.charisma,
                              r.wind_res, r.heat_res, r.cold_res, r.stability, r.recovery};
  draw_trait_cells(y, traits);
  put_text_fmt(540, y, grey, font16, "%d", r.limit_breaks);
  const bool latest = best_or_latest == 1;
  draw_time_cell(580, y, latest ? r.latest_half : r.best_half);
  draw_time_cell(670, y, latest ? r.latest_10000 : r.best_10000);
  draw_time_cell(760, y, latest ? r.latest_5000 : r.best_5000);
  put_text(858, y, rank_letter(ability_rank(r.tenacity)), grey, font16);
  put_text(898, y, rank_letter(ability_rank(r.spurt)), grey, font16);
  draw_sort_head(8, 536, 34, "突破", font12);
}

// In the order a pass tests them.
const sort_box kKoukouSortBoxes[] = {
    {6, 147, 17, 183, 32},  {7, 183, 17, 219, 32},  {5, 235, 30, 283, 46},  {0, 580, 30, 664, 46},
    {1, 670, 30, 754, 46},  {2, 760, 30, 844, 46},  {9, 220, 17, 244, 29},  {10, 260, 17, 284, 29},
    {11, 336, 30, 352, 46}, {12, 356, 30, 372, 46}, {13, 376, 30, 392, 46}, {14, 396, 30, 412, 46},
    {15, 416, 30, 432, 46}, {16, 436, 30, 452, 46}, {17, 456, 30, 472, 46}, {18, 476, 30, 492, 46},
    {19, 496, 30, 512, 46}, {20, 516, 30, 532, 46}, {8, 536, 30, 572, 46},
};

}  // namespace

namespace roster_detail {

// The order matches the traits arrays (uphill … recovery) and sort keys 11..20.
const char* const trait_heads[10] = {"登", "下", "単", "気", "カ", "風", "暑", "寒", "安", "回"};

// The high-school heads offer no best/latest toggle and no 粘り or スパ heads, so keys 3 and 4 are
// never chosen here.
void koukou_list_heads_draw() {
  draw_sort_head(6, 147, 17, "スピ", font12);
  draw_sort_head(7, 183, 17, "スタ", font12);
  draw_sort_head(9, 220, 17, "疲労", font12);
  draw_sort_head(10, 260, 17, "調子", font12);
  for (int i = 0; i < 10; ++i) draw_sort_head(11 + i, 336 + 20 * i, 30, trait_heads[i], font16);
  draw_sort_head(5, 235, 30, "学年順", font16);
  draw_sort_head(0, 580, 30, "best1万順", font12);
  draw_sort_head(1, 670, 30, "best5千順", font12);
  draw_sort_head(2, 760, 30, "best1500順", font12);
}

// The first box in array order that contains the click wins; −1 when no head was hit.
int koukou_list_head_clicked() {
  for (const sort_box& b : kKoukouSortBoxes)
    if (click_in_rect(b.x1, b.y1, b.x2, b.y2) == 1) return b.key;
  return -1;
}

int univ_list_rows_on_page() { return rows_on_page(); }
int univ_list_row_y(int r) { return row_y(r); }
int32_t univ_list_row_runner(int r) { return row_runner(r); }

// Handles at most one control per call: it changes the setting, calls redraw, calls click_pause
// and returns true. The order is the best/latest toggles, the sort heads, the trait heads, the
// 20/40 switch, then the arrow keys.
bool univ_list_controls(const std::function<void()>& redraw) {
  if (click_in_rect(380, 15, 444, 30) == 1) {
    best_or_latest = 0;
    redraw();
    click_pause();
    return true;
  }
  if (click_in_rect(530, 15, 594, 30) == 1) {
    best_or_latest = 1;
    redraw();
    click_pause();
    return true;
  }
  for (const sort_box& b : kUnivSortBoxes)
    if (click_in_rect(b.x1, b.y1, b.x2, b.y2) == 1) {
      roster_sort_key = b.key;
      redraw();
      click_pause();
      return true;
    }
  for (int i = 0; i < 10; ++i)
    if (click_in_rect(336 + 20 * i, 30, 352 + 20 * i, 46) == 1) {
      roster_sort_key = 11 + i;
      redraw();
      click_pause();
      return true;
    }
  if (click_in_rect(435, 0, 531, 16) == 1) {
    roster_twenty_rows = roster_twenty_rows == 1 ? 0 : 1;
    redraw();
    click_pause();
    return true;
  }
  // The arrow keys page only in twenty-row mode and only while inactive_guard returns false. The
  // two pages wrap: up from page 0 goes to page 1, and down from page 1 goes to page 0.
  if (roster_twenty_rows == 1 && !inactive_guard()) {
    if (key_pressed(DIK_UP)) {
      roster_page = roster_page - 1 < 0 ? 1 : roster_page - 1;
      redraw();
      click_pause();
      return true;
    }
    if (key_pressed(DIK_DOWN)) {
      roster_page = roster_page + 1 > 1 ? 0 : roster_page + 1;
      redraw();
      click_pause();
      return true;
    }
  }
  return false;
}

// Sorts every runner slot by the current key, then walks that order and keeps the runners of
// `univ` in grades 1..4. Up to 40 ids are stored in list_row_ids for row_runner, and only the
// shown page is drawn. Example: 27 runners on page 1 of twenty-row mode store ids 0..26 and draw
// the 7 runners from list position 20 onward as rows 0..6.
void univ_list_draw(int32_t univ) {
  draw_univ_heads();
  for (int32_t i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    univ_sort_ids[i] = i;
    univ_sort_keys[i] = univ_roster_key(i);
  }
  sort_ids_by_keys(univ_sort_ids, univ_sort_keys, SENSHU_UNIV_COUNT);
  const bool twenty = roster_twenty_rows == 1;
  draw_row_bands(twenty ? 20 : 40, row_pitch());
  put_text(435, 0, twenty ? "40人表示へ" : "20人表示へ", color_link(), font16);
  if (twenty) put_text_fmt(700, 0, color_text(), font16, "↑↓で頁切替 %d頁目", roster_page + 1);
  // Rows past the end of the list must read as no runner.
  for (int k = 0; k < 40; ++k) list_row_ids[k] = -1;
  // Page 1 counts only in twenty-row mode; the forty-row mode always starts at the top.
  const int page = twenty && roster_page == 1 ? 1 : 0;
  int l = 0;
  for (int k = 0; k < SENSHU_UNIV_COUNT && l < 40; ++k) {
    const int32_t id = univ_sort_ids[k];
    const senshu_univ_rec& r = senshu_univ_table[id];
    // Free slots are no runners; a damaged table never lists more than 40.
    if (r.univ_id != univ || r.grade < 1 || r.grade > 4) continue;
    // Page 0 of twenty-row mode needs only the first 20 runners.
    if (twenty && page == 0 && l >= 20) break;
    list_row_ids[l] = id;
    if (!twenty) draw_univ_row(id, row_y(l));
    else if (l >= 20 * page) draw_univ_row(id, row_y(l - 20 * page));
    ++l;
  }
}

}  // namespace roster_detail
