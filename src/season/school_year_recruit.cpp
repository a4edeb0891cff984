// The two recruiting events of the turnover. In the university event the
// player browses the 8705 graduates and negotiates (5 each, 3 or 5 times); a
// runner won takes the place of one of the player's ten entrants, and the
// university that lost him gets the fastest graduate nobody has taken. In the
// high-school event he negotiates (free, 5 times) with the new first-years;
// a first-year won swaps schools with one of the player's own five.
//
// Chances are counted in 64 bits (fames reach 2,147,480,000); a chance whose
// total is 0 shows 0 % and never succeeds, except a runner nobody drew (100 %).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "frame/runner_cards.h"
#include "frame/runner_list.h"
#include "frame/school_cells.h"
#include "frame/school_search.h"
#include "frame/settings.h"
#include "kit/cp932.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/growth.h"
#include "season/runner_creation.h"
#include "season/school_year.h"
#include "season/season_pages.h"
#include "season/season_settings.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using roster_detail::draw_koukou_bests;
using roster_detail::draw_koukou_results;
using roster_detail::draw_time_cell;

// Order key handed to order_key for the lists and offer pages: 0, -1 and -2 are the 5000, 1500 and
// 10000 bests, 3..12 the ten traits, and 101..104, 201, 202 and 301 the school, university and
// friendship orders. It survives between university events, but the high-school event resets it to
// -1.
int32_t recruit_sort_key = 0;
// Zero-based page of the candidate list, 20 rows per page; page_keys wraps it, and each event
// clamps it into range at its start.
int32_t recruit_page = 0;
// Turn limit of the current event: 5 or 3 in the university event depending on the scout facility,
// always 5 in the high-school event.
int32_t recruit_talks_max = 3;
int32_t recruit_talks_used = 0;
// Per-runner count of negotiations made in this event, reset at each event's start; negotiate
// shows it plus one as the current attempt number.
int32_t recruit_talk_count[SENSHU_KOUKOU_COUNT];
// 1 marks a runner won in this event, so his negotiate link is ignored for the rest of the event.
int32_t recruit_won[SENSHU_KOUKOU_COUNT];
// Runner id drawn on each of the up to 20 screen rows, -1 for empty rows; every draw refills it so
// that click handlers map a row back to a runner.
int32_t recruit_row_runner[20];
// School id of each drawn row, -1 when empty; row_card_clicks reads it for school cards and the
// SHIFT order.
int32_t recruit_row_school[20];
// School set by a SHIFT-click on a school name; key 103 keeps that school's runners at their ids.
int32_t recruit_shift_school = -1;
// The player's current offers in display order, filled by the offers pages; give_up_clicked takes
// row i to mean offer_list[i].
int32_t offer_list[8705];

// ---- chances ------------------------------------------------------------------------

int recruit_chance::percent() const {
  // A certain chance reads 100 whatever its totals; otherwise the share is floored, so own 1
  // against other 999 gives 0 and own 30 against other 70 gives 30.
  if (certain) return 100;
  const int64_t total = own + other;
  return total <= 0 ? 0 : static_cast<int>(own * 100 / total);
}

bool recruit_chance::draw() const {
  // Every negotiation takes its draw, a certain one and an empty range
  // included, so that the later draws do not depend on the chance.
  const int64_t total = own + other;
  // The draw comes before the certain and empty checks, so the lottery advances once per
  // negotiation in every case.
  const int64_t drawn = lottery_draw_upto(total - 1);
  if (certain) return true;
  if (total <= 0) return false;
  // Success is a drawn value of at least `other`, so own 30 and other 70 win on the top 30 values
  // of a 100-value range.
  return drawn >= other;
}

namespace {

// Builds a chance from the player's fame against ten times the rival's fame, both clamped at 0,
// then caps the player's share at kakutoku_max percent. For example, own 500 against fame 10 gives
// 500 to 100, an 83 % share, which a cap of 80 turns into 80 to 20.
recruit_chance capped_chance(int64_t own, int64_t other_fame) {
  own = std::max<int64_t>(0, own);
  recruit_chance c{own, 10 * std::max<int64_t>(0, other_fame), false};
  const int64_t total = c.own + c.other;
  // The total > 0 test keeps a 0-to-0 chance away from the division; that chance stays 0/0, reads
  // 0 % and never succeeds.
  if (total > 0 && c.own * 100 / total > kakutoku_max) {
    c.own = kakutoku_max;
    c.other = 100 - kakutoku_max;
  }
  return c;
}

}  // namespace

// Chance of winning graduate h for the player's university. A runner allotted to no valid
// university is certain, and with `in_list` so is one already allotted to the player; the
// negotiation call passes false, but the event loop never negotiates for the player's own.
recruit_chance univ_recruit_chance(int h, bool in_list) {
  const senshu_koukou_rec& r = senshu_koukou_table[h];
  const int64_t own = recruit_univ_meisei[player_univ];
  if (r.allotted_univ < 0 || r.allotted_univ >= UNIV_COUNT || (in_list && r.allotted_univ == player_univ))
    return {std::max<int64_t>(0, own), 0, true};
  recruit_chance c = capped_chance(own, recruit_univ_meisei[r.allotted_univ]);
  // Friendship adds percentage points to the capped share after the cap, so it can pass
  // kakutoku_max. Base 30 with friendship 25 becomes 55 to 45, and anything over 100 stops at 100
  // to 0.
  if (r.friendship > 0) {
    const int64_t total = c.own + c.other;
    const int64_t base = total > 0 ? c.own * 100 / total : 0;
    c.own = std::min<int64_t>(base + r.friendship, 100);
    c.other = 100 - c.own;
  }
  return c;
}

// The high-school counterpart: school fames replace university fames, and there is no friendship
// bonus. A runner with no valid school is certain.
recruit_chance koukou_recruit_chance(int h, bool in_list) {
  const senshu_koukou_rec& r = senshu_koukou_table[h];
  const int64_t own = recruit_koukou_meisei[player_koukou];
  if (r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT || (in_list && r.koukou_id == player_koukou))
    return {std::max<int64_t>(0, own), 0, true};
  return capped_chance(own, recruit_koukou_meisei[r.koukou_id]);
}

// ---- lists ----------------------------------------------------------------------------

namespace {

// Valid prefix of the shared koukou_sort_ids and koukou_sort_keys arrays after the last
// build_list.
int list_count = 0;  // runners in koukou_sort_ids[0..list_count)

// Trait members in the order of keys 3..12 and of the ten letter columns; key k reads kTraits[k -
// 3].
const int32_t senshu_koukou_rec::*const kTraits[10] = {
    &senshu_koukou_rec::uphill,   &senshu_koukou_rec::downhill, &senshu_koukou_rec::solo,
    &senshu_koukou_rec::temper,   &senshu_koukou_rec::charisma, &senshu_koukou_rec::wind_res,
    &senshu_koukou_rec::heat_res, &senshu_koukou_rec::cold_res, &senshu_koukou_rec::stability,
    &senshu_koukou_rec::recovery};

bool school_matches_search(int school) {
  // An empty search text matches no school, so key 102 then gives every runner the same key.
  if (school < 0 || school >= KOUKOU_COUNT || search_text[0] == '\0') return false;
  return cp932_contains(koukou_table[school].name, NAME_LEN - 1, search_text);
}

// The key of runner h for an order; `univ_side` picks the university event's
// meaning of keys 1 and 2. Unknown keys keep id order.
double order_key(int h, int key, bool univ_side) {
  const senshu_koukou_rec& r = senshu_koukou_table[h];
  // Traits are negated so that the ascending sort puts the highest value first; times sort as they
  // are, fastest first.
  if (key >= 3 && key <= 12) return -static_cast<double>(r.*kTraits[key - 3]);
  switch (key) {
    case 0: return r.best_5000;
    case -1: return r.best_1500;
    case -2: return r.best_10000;
    // Keys 1 and 2 differ by event: the university side uses raw_curve_time at 1500 m and 42195 m,
    // the high-school side koukou_model_time at 1500 m and 10000 m.
    case 1: return univ_side ? raw_curve_time(r, 1500.0) : koukou_model_time(h, 1500.0);
    case 2: return univ_side ? raw_curve_time(r, 42195.0) : koukou_model_time(h, 10000.0);
    case 101: return r.koukou_id;
    // Filter keys give matching runners their school or university id and all others
    // NO_RACE_TIME_F, so the non-matching runners tie and keep id order among themselves.
    case 102: return school_matches_search(r.koukou_id) ? r.koukou_id : NO_RACE_TIME_F;
    case 103: return r.koukou_id == recruit_shift_school ? r.koukou_id : NO_RACE_TIME_F;
    case 104: return r.koukou_id == player_koukou ? r.koukou_id : NO_RACE_TIME_F;
    case 201: return r.allotted_univ != -1 ? r.allotted_univ : NO_RACE_TIME_F;
    case 202: return r.allotted_univ == player_univ ? r.allotted_univ : NO_RACE_TIME_F;
    // Friendship is negated so the friendliest come first.
    case 301: return -static_cast<double>(r.friendship);
    default: return NO_RACE_TIME_F;
  }
}

// Runners of one grade in id order, sorted stably on the key of `key`.
void build_list(int grade, int key, bool univ_side) {
  // Only runners of the given grade are collected, in id order, with their keys computed once
  // here.
  list_count = 0;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
    if (senshu_koukou_table[h].grade == grade) {
      koukou_sort_ids[list_count] = h;
      koukou_sort_keys[list_count] = order_key(h, key, univ_side);
      ++list_count;
    }
  static int32_t order[SENSHU_KOUKOU_COUNT];
  for (int k = 0; k < list_count; ++k) order[k] = k;
  // Sorts an index permutation rather than the arrays themselves; stable_sort keeps equal keys in
  // id order.
  std::stable_sort(order, order + list_count,
                   [](int32_t a, int32_t b) { return koukou_sort_keys[a] < koukou_sort_keys[b]; });
  // Gathers into separate buffers before copying back, because permuting koukou_sort_ids in place
  // would overwrite entries that later indices still need.
  static int32_t ids[SENSHU_KOUKOU_COUNT];
  static double keys[SENSHU_KOUKOU_COUNT];
  for (int k = 0; k < list_count; ++k) {
    ids[k] = koukou_sort_ids[order[k]];
    keys[k] = koukou_sort_keys[order[k]];
  }
  std::copy(ids, ids + list_count, koukou_sort_ids);
  std::copy(keys, keys + list_count, koukou_sort_keys);
}

// ---- page pieces -----------------------------------------------------------------------

struct order_label {
  int key;
  // When top is set, it is drawn 16 px above y, and the click rectangle starts at y1 = 109 to
  // cover both lines.
  const char* top;  // the upper glyph of the two-line labels, or nullptr
  const char* text;
  // x and y place the text; x1..y2 is the click rectangle tested by clicked_label.
  int x, y, x1, y1, x2, y2;
};

// Header labels of the time and trait columns; their x positions line up with the cells from
// univ_row and draw_letters.
constexpr order_label kTableLabels[] = {
    {0, nullptr, "5千best", 220, 125, 220, 125, 300, 141},  {-1, nullptr, "1500", 310, 125, 310, 125, 390, 141},
    {-2, nullptr, "10000", 390, 125, 390, 125, 454, 141},   {1, "ス", "ピ", 466, 125, 466, 109, 482, 141},
    {2, "ス", "タ", 486, 125, 486, 109, 502, 141},          {3, nullptr, "登", 506, 125, 506, 125, 522, 141},
    {4, nullptr, "下", 526, 125, 526, 125, 542, 141},       {5, nullptr, "単", 546, 125, 546, 125, 562, 141},
    {6, nullptr, "気", 566, 125, 566, 125, 582, 141},       {7, nullptr, "カ", 586, 125, 586, 125, 602, 141},
    {8, nullptr, "風", 606, 125, 606, 125, 622, 141},       {9, nullptr, "暑", 626, 125, 626, 125, 642, 141},
    {10, nullptr, "寒", 646, 125, 646, 125, 662, 141},      {11, nullptr, "安", 666, 125, 666, 125, 682, 141},
    {12, nullptr, "回", 686, 125, 686, 125, 702, 141},
};
// Extra orders of the university list; its search label stands apart because clicking it opens a
// prompt before setting key 102.
constexpr order_label kUnivExtraLabels[] = {
    {301, nullptr, "仲良し度", 940, 125, 940, 125, 1020, 141}, {202, nullptr, "自分の大学", 870, 85, 870, 85, 950, 101},
    {201, nullptr, "大学ID順", 870, 105, 870, 105, 950, 121},  {104, nullptr, "自分の高校", 130, 85, 130, 85, 210, 101},
    {101, nullptr, "高校ID順", 130, 125, 130, 125, 210, 141},
};
constexpr order_label kUnivSearchLabel = {102, nullptr, "検索高校順", 130, 105, 130, 105, 210, 121};
constexpr order_label kKoukouExtraLabels[] = {
    {104, nullptr, "自分の高校", 870, 85, 870, 85, 950, 101},
    {101, nullptr, "高校ID順", 870, 105, 870, 105, 950, 121},
};
constexpr order_label kKoukouSearchLabel = {102, nullptr, "検索高校順", 940, 125, 940, 125, 1020, 141};
// Shares the rectangle of the "1500" table label. The high-school pages draw only table labels
// with key >= 1 and put this one in place of the keys 0, -1 and -2.
constexpr order_label kKoukouBestLabel = {-1, nullptr, "1500best", 310, 125, 310, 125, 390, 141};

// Two-line labels draw their upper glyph first, 16 px higher.
void draw_order_label(const order_label& l, int color) {
  if (l.top) put_text(l.x, l.y - 16, l.top, color, font16);
  put_text(l.x, l.y, l.text, color, font16);
}

template <size_t N>
void draw_labels(const order_label (&labels)[N], int in_force) {
  // The label of the order in force is drawn in text colour, the others in link colour.
  for (const order_label& l : labels) draw_order_label(l, l.key == in_force ? color_text() : color_link());
}

// The first label of the set clicked, or nullptr.
template <size_t N>
const order_label* clicked_label(const order_label (&labels)[N]) {
  // Array order decides which label wins if rectangles overlap.
  for (const order_label& l : labels)
    if (click_in_rect(l.x1, l.y1, l.x2, l.y2) == 1) return &l;
  return nullptr;
}

void draw_date() {
  // game_day 5 selects early month and 15 mid month; any other value prints late month.
  const char* format = game_day == 5 ? "%d年%d月上旬" : game_day == 15 ? "%d年%d月中旬" : "%d年%d月下旬";
  put_text_fmt(700, 40, color_text(), font16, format, game_year, game_month);
}

void preparing_notice() {
  // Painted and presented at once, so the notice is visible during the list build or exchange that
  // follows.
  paint_rect(340, 658, 470, 688, color_black(), 1);
  put_text(350, 668, "表示準備中…", color_text(), font16);
  present_frame();
}

void draw_letters(int y, const senshu_koukou_rec& r) {
  put_text(470, y, rank_letter(r.speed_rank), color_text(), font16);
  put_text(490, y, rank_letter(r.stamina_rank), color_text(), font16);
  // Ten letters at 20 px steps from x 510, matching the trait labels at 506..686.
  for (int i = 0; i < 10; ++i) put_text(510 + 20 * i, y, rank_letter(ability_rank(r.*kTraits[i])), color_text(), font16);
}

void draw_chance(int y, const recruit_chance& c) {
  const int p = c.percent();
  // Shares below 1 %, 0 included, show as "under 1 %"; certain chances show 100.
  if (p < 1)
    put_text_fmt(710, y, color_text(), font16, "%d％未", 1);
  else
    put_text_fmt(710, y, color_text(), font16, "%d％", p);
}

const char* trait_note = "※単は単独走、気は気の強さ、カリはカリスマ性、風は風耐性、暑は暑さ耐性、寒は寒さ耐性、安は安定感、回は回復力";

// One graduate's row of the university list or the offers page.
void univ_row(int r, int h, bool offers) {
  const senshu_koukou_rec& s = senshu_koukou_table[h];
  // Row r sits at 150 + 25r, so the twentieth row is at y 625.
  const int y = 150 + 25 * r;
  put_text(2, y, s.name, color_link(), font16);
  if (s.koukou_id >= 0 && s.koukou_id < KOUKOU_COUNT) put_text(110, y, koukou_table[s.koukou_id].name, color_link(), font16);
  draw_time_cell(220, y, s.best_5000, "%2d分%02d秒");
  draw_time_cell(310, y, s.best_1500, "%d分%02d秒");
  draw_time_cell(390, y, s.best_10000, "%2d分%02d秒");
  draw_letters(y, s);
  if (s.allotted_univ >= 0 && s.allotted_univ < UNIV_COUNT)
    put_text(870, y, univ_table[s.allotted_univ].name, color_text(), font16);
  // The offers page shows a give-up link instead of friendship, chance and the negotiate link.
  if (offers) {
    put_text(770, y, "内定取消", color_link(), font16);
  } else {
    put_text_fmt(985, y, color_text(), font16, "%d", s.friendship);
    draw_chance(y, univ_recruit_chance(h, true));
    // The negotiate link is omitted for runners already offered to the player; the event loop
    // skips them too.
    if (s.allotted_univ != player_univ) put_text(770, y, "交渉する", color_link(), font16);
  }
  // Recorded for the click handlers, which find the runner by row rather than by position.
  recruit_row_runner[r] = h;
  recruit_row_school[r] = s.koukou_id;
}

void stripe(int n, int y) {
  // Stripes follow the list index, not the row, so the pattern does not depend on which page is
  // shown.
  if (n % 2 == 0) paint_rect(0, y - 2, 1023, y + 18, color_panel(), 1);
}

// The search prompt of both lists; true when a text was entered.
bool search_prompt() {
  paint_rect(100, 100, 800, 210, color_panel(), 1);
  put_text(120, 140, "検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)", color_text(), font16);
  // A -1 result switches the game to MODE_QUIT; only 1 together with school_year_enter_up() counts
  // as an entered text.
  const int result = prompt_text(140, 170, 12, search_text, 1);
  if (result == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  // Forces a terminator in case the prompt filled the buffer.
  search_text[NAME_LEN - 1] = '\0';
  return result == 1 && school_year_enter_up();
}

// Page keys, read while held: SHIFT moves ten pages; both wrap.
bool page_keys() {
  const bool shift = key_held(DIK_LSHIFT) != 0 || key_held(DIK_RSHIFT) != 0;
  int step = 0;
  // UP moves back and DOWN forward; SHIFT makes the step ten pages.
  if (key_held(DIK_UP) != 0) step = shift ? -10 : -1;
  else if (key_held(DIK_DOWN) != 0) step = shift ? 10 : 1;
  if (step == 0) return false;
  recruit_page += step;
  // Wrapping does not carry the remainder: from page 3, SHIFT+UP reaches -7 and lands on the last
  // page, not seven pages back from the end.
  if (recruit_page < 0) recruit_page = RECRUIT_PAGES - 1;
  if (recruit_page > RECRUIT_PAGES - 1) recruit_page = 0;
  // Keys are read while held, so the pause keeps one press from flipping many pages.
  wait_ms(200);
  return true;
}

enum talk_result { TALK_CANCEL, TALK_WON, TALK_LOST, TALK_GONE };

// The negotiation page and its draw.
talk_result negotiate(int h, const recruit_chance& c) {
  clear_frame();
  put_text_fmt(0, 100, color_text(), font16, "交渉しようとしている人物は　%s", senshu_koukou_table[h].name);
  // The attempt number is the count so far plus one; it rises only once the player commits below.
  put_text_fmt(0, 150, color_text(), font16, "交渉回数　%d回目", recruit_talk_count[h] + 1);
  const int p = c.percent();
  if (p < 1)
    put_text_fmt(0, 200, color_text(), font16, "交渉成功確率　%d％未満", 1);
  else
    put_text_fmt(0, 200, color_text(), font16, "交渉成功確率　%d％", p);
  put_text(300, 300, "交渉する", color_link(), font16);
  put_text(600, 300, "やっぱりやめる", color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(300, 300, 380, 316) == 1) break;
    if (click_in_rect(600, 300, 728, 316) == 1) return TALK_CANCEL;
    // A false screen_idle means the window went away, reported as TALK_GONE.
    if (!screen_idle()) return TALK_GONE;
  }
  // Counted before the draw, so a lost negotiation still counts toward the runner's attempts.
  ++recruit_talk_count[h];
  if (c.draw()) {
    return season_enter_message(200, 300, "おめでとうございます！！交渉成功です！！(Hit Enter Key)") ? TALK_WON : TALK_GONE;
  }
  return season_enter_message(200, 300, "残念ながら交渉は成功しませんでした。(Hit Enter Key)") ? TALK_LOST : TALK_GONE;
}

// The give-up confirmation: 1 give up, 0 keep, -1 gone.
int cancel_confirm(int h) {
  clear_frame();
  put_text_fmt(0, 100, color_text(), font16, "取消ししようとしている人物は　%s", senshu_koukou_table[h].name);
  put_text(300, 300, "取消しする", color_link(), font16);
  put_text(600, 300, "やっぱりやめる", color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(300, 300, 380, 316) == 1) return 1;
    if (click_in_rect(600, 300, 712, 316) == 1) return 0;
    if (!screen_idle()) return -1;
  }
}

// The give-up buttons of the first `rows` offers after winning `won`: 1 when
// one was given up (with `give`(given, won) done after the notice), 0 when
// none was (redraw set after a declined confirmation), -1 when gone.
int give_up_clicked(int rows, int won, void (*give)(int given, int won), bool& redraw) {
  // Only rows with a drawn runner react; the row index doubles as the offer_list index because the
  // offers page drew offer_list in that order.
  for (int i = 0; i < rows; ++i) {
    const int y = 150 + 25 * i;
    if (recruit_row_runner[i] == -1 || click_in_rect(770, y, 850, y + 16) != 1) continue;
    const int answer = cancel_confirm(offer_list[i]);
    if (answer < 0) return -1;
    if (answer == 1) {
      // The notice is shown before `give`, which may rescan the whole runner table.
      preparing_notice();
      give(offer_list[i], won);
      return 1;
    }
    // A declined confirmation left the confirm page on screen, so the caller must redraw the
    // offers.
    redraw = true;
    return 0;
  }
  return 0;
}

// A clicked order label, if any, becomes the list's order from its first page.
void take_order(const order_label* l, bool& redraw) {
  // A null label leaves the order, page and redraw flag untouched.
  if (!l) return;
  recruit_sort_key = l->key;
  recruit_page = 0;
  redraw = true;
}

// The end of an event: true when it ends (at once or after the confirmation).
// `gone` is set when the window went away.
bool end_confirmed(bool nothing_left, bool& gone) {
  // With no turns or funds left, the event ends without asking.
  if (nothing_left) return true;
  clear_frame();
  put_text(100, 100, "まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？", color_text(), font16);
  put_text(400, 200, "はい(ENTER)", color_link(), font16);
  put_text(400, 400, "いいえ", color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(400, 200, 496, 216) == 1 || key_pressed(DIK_RETURN) == 1) return true;
    if (click_in_rect(400, 400, 528, 416) == 1) return false;
    // A vanished window also ends the event, with `gone` telling the caller to report failure.
    if (!screen_idle()) {
      gone = true;
      return true;
    }
  }
}

// A negotiation and what follows it: each one made costs a turn (and 5 of
// `funds` when given); a win leads into the give-up loop. False when gone.
bool talk_with(int h, const recruit_chance& chance, int32_t* funds, bool (*give_up_loop)(int)) {
  // Chances are computed before this call, so the shown percent and the draw use the same values.
  const talk_result result = negotiate(h, chance);
  if (result == TALK_GONE) return false;
  // Only cancelling is free; a lost negotiation uses a turn and, in the university event, 5 of the
  // funds.
  if (result != TALK_CANCEL) {
    ++recruit_talks_used;
    if (funds) *funds -= 5;
  }
  if (result != TALK_WON) return true;
  // Marked before the give-up loop so the winner cannot be negotiated with again this event.
  recruit_won[h] = 1;
  return give_up_loop(h);
}

// The search label's click: the prompt, then the search order when a text
// was entered. True (and redraw set) when the label was clicked.
bool search_clicked(int x1, int y1, int x2, int y2, bool& redraw) {
  if (click_in_rect(x1, y1, x2, y2) != 1) return false;
  // The order changes only when a text was entered; the redraw happens either way, because the
  // prompt covered the page.
  if (search_prompt()) {
    recruit_sort_key = 102;
    recruit_page = 0;
  }
  redraw = true;
  return true;
}

bool shift_held() { return key_held(DIK_LSHIFT) != 0 || key_held(DIK_RSHIFT) != 0; }

void open_last_races() {
  // scouting_return is 1 only while the last-race menu runs.
  scouting_return = 1;
  last_race_menu();
  scouting_return = 0;
}

// Name and school clicks of the shown rows (cards, the SHIFT order); true when handled.
bool row_card_clicks(int rows) {
  for (int r = 0; r < rows; ++r) {
    const int y = 150 + 25 * r;
    // A name click opens the runner card with the row's school as the shown school.
    if (recruit_row_runner[r] != -1 && click_in_rect(2, y, 98, y + 16) == 1) {
      shown_senshu_koukou = recruit_row_runner[r];
      shown_koukou = recruit_row_school[r];
      univ_recruit_senshu_card_view();
      return true;
    }
    if (recruit_row_school[r] != -1 && click_in_rect(110, y, 206, y + 16) == 1) {
      // SHIFT switches to key 103 for that school from the first page; the caller redraws when
      // this returns true.
      if (shift_held()) {
        recruit_shift_school = recruit_row_school[r];
        recruit_sort_key = 103;
        recruit_page = 0;
      } else {
        shown_koukou = recruit_row_school[r];
        shown_senshu_koukou = recruit_row_runner[r];
        univ_recruit_koukou_card_view();
      }
      return true;
    }
  }
  return false;
}

}  // namespace

// Grade 3 are the graduates of the university event, grade 1 the first-years of the high-school
// event.
void univ_recruit_build_list() { build_list(3, recruit_sort_key, true); }
void koukou_recruit_build_list() { build_list(1, recruit_sort_key, false); }

// ---- the university event --------------------------------------------------------------

void univ_recruit_draw() {
  // Rebuilds the list on every draw, so a changed order, allotment or school shows at once.
  preparing_notice();
  univ_recruit_build_list();
  const univ_rec& t = univ_table[player_univ];
  // Only the notice depends on the scout here; recruit_talks_max was set from the same test when
  // the event began.
  const bool scout = facility_table[FACILITY_SCOUT].owned[player_univ] == 1;
  clear_frame();
  draw_date();
  put_text(890, 0, "進む(ENTER)＞＞", color_link(), font16);
  put_text(600, 0, "前回大会画面", color_link(), font16);
  put_text(0, 0, "来月大学に入学する選手を獲得する最終チャンスが巡ってきました。", color_text(), font16);
  put_text(0, 20, "交渉1回につき旅費等で経費が5掛かります。", color_text(), font16);
  put_text(0, 40,
           scout ? "スカウトを雇っているので最大5回まで交渉ができます。"
                 : "スカウトを雇っていないので最大3回だけ交渉ができます。",
           color_text(), font16);
  put_text_fmt(0, 80, color_text(), font16, "資金残高 %d", t.funds);
  put_text_fmt(300, 80, color_text(), font16, "資金に余裕があればあと%d回交渉できます。",
               recruit_talks_max - recruit_talks_used);
  put_text(870, 125, "内定大学", color_text(), font16);
  put_text_fmt(2, 125, color_text(), font16, "%2d頁目/%d頁", recruit_page + 1, RECRUIT_PAGES);
  draw_labels(kTableLabels, recruit_sort_key);
  draw_labels(kUnivExtraLabels, recruit_sort_key);
  draw_order_label(kUnivSearchLabel, recruit_sort_key == 102 ? color_text() : color_link());
  put_text(710, 125, "確率", color_text(), font16);
  // Rows are reset before drawing, so rows left empty on the last page ignore clicks.
  std::fill(recruit_row_runner, recruit_row_runner + 20, -1);
  std::fill(recruit_row_school, recruit_row_school + 20, -1);
  for (int r = 0; r < 20; ++r) {
    // Page p shows list entries 20p .. 20p+19; page 2 shows 40..59.
    const int n = recruit_page * 20 + r;
    if (n >= list_count) break;
    stripe(n, 150 + 25 * r);
    univ_row(r, koukou_sort_ids[n], false);
  }
  const int grey = color_text();
  put_text(0, 648, "↑↓でページ切り替え、SHIFT+↑↓で10頁ずつ、選手名・高校名クリックで詳細、高校名をSHIFT+クリックで上位表示", grey, font16);
  put_text(0, 668, "※スピードとスタミナのランクは大学基準に更新しています", grey, font16);
  put_text(0, 688, "※入学時の長距離粘りはこの時点のスタミナとある程度関係し、スパート力もこの時点のスピードと関係します", grey, font16);
  put_text(0, 708, "※高校卒業・大学入学という大きな環境の変化に伴い、このイベント前に比べて、安定感の能力は大きく変化しています。", grey, font16);
  put_text(0, 728, trait_note, grey, font16);
  present_frame();
}

void univ_recruit_offers_draw() {
  preparing_notice();
  int n = 0;
  // Gathers the player's graduates in id order, at most RECRUIT_LIST_COUNT of them.
  for (int h = 0; h < SENSHU_KOUKOU_COUNT && n < RECRUIT_LIST_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 3 && senshu_koukou_table[h].allotted_univ == player_univ) offer_list[n++] = h;
  // Only table keys (-2..12) reorder the offers; any other key makes the comparator always false,
  // which keeps id order.
  const bool table_key = recruit_sort_key >= -2 && recruit_sort_key <= 12;
  // At most ten offers are sorted and drawn; give_up_clicked then looks at the same ten rows.
  const int shown = std::min(n, 10);
  std::stable_sort(offer_list, offer_list + shown, [table_key](int32_t a, int32_t b) {
    if (!table_key) return false;
    return order_key(a, recruit_sort_key, true) < order_key(b, recruit_sort_key, true);
  });
  clear_frame();
  draw_date();
  put_text(0, 0, "10人までしか獲得できません。", color_text(), font16);
  put_text(0, 20, "内定を取り消す選手を1人決定してください", color_text(), font16);
  put_text(600, 0, "前回大会画面", color_link(), font16);
  put_text(870, 125, "内定大学", color_text(), font16);
  draw_labels(kTableLabels, recruit_sort_key);
  put_text(710, 125, "確率", color_text(), font16);
  std::fill(recruit_row_runner, recruit_row_runner + 20, -1);
  std::fill(recruit_row_school, recruit_row_school + 20, -1);
  for (int i = 0; i < shown; ++i) {
    stripe(i, 150 + 25 * i);
    univ_row(i, offer_list[i], true);
  }
  put_text(0, 708, "スピードとスタミナのランクは大学基準に更新しています", color_text(), font16);
  put_text(0, 728, trait_note, color_text(), font16);
  present_frame();
}

// Swaps graduates after a win: c gives his slot to w, and w's former university, if any, gets the
// fastest free graduate in w's old slot.
void univ_recruit_exchange(int c, int w) {
  senshu_koukou_rec& given = senshu_koukou_table[c];
  senshu_koukou_rec& won = senshu_koukou_table[w];
  const int p = given.allotted_slot;
  // c is freed before the search below, so c himself can be the graduate handed to w's former
  // university.
  given.allotted_univ = -1;
  given.allotted_slot = -1;
  // Called with the slot and the incoming runner.
  senshu_univ_from_koukou(p, w);
  const int u = won.allotted_univ;
  // w is marked as the player's before the search, so he is never a candidate.
  won.allotted_univ = player_univ;
  const int q = won.allotted_slot;
  won.allotted_slot = p;
  // A won runner who had no university leaves no slot to refill.
  if (u == -1) return;
  // The university that lost him gets the fastest graduate nobody has taken.
  int best = -1;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
    const senshu_koukou_rec& r = senshu_koukou_table[h];
    if (r.grade != 3 || r.allotted_univ != -1) continue;
    // Strict < keeps the lowest id among equal 5000 bests.
    if (best < 0 || r.best_5000 < senshu_koukou_table[best].best_5000) best = h;
  }
  // With no free graduate left, slot q of university u stays empty.
  if (best < 0) return;
  senshu_koukou_table[best].allotted_univ = u;
  senshu_koukou_table[best].allotted_slot = q;
  senshu_univ_from_koukou(q, best);
}

namespace {

// After a won negotiation: the player gives up one of his ten. False when gone.
bool univ_offers_loop(int won) {
  // Handles one win: the player gives up one of his offers, sees cards or the last races, or
  // reorders the offers page by table key.
  univ_recruit_offers_draw();
  for (;;) {
    if (game_mode == MODE_QUIT) return false;
    bool redraw = false;
    // A give-up, or a vanished window, leaves the loop at once; win and give-up share this page,
    // so cancelling is not offered.
    const int given = give_up_clicked(10, won, univ_recruit_exchange, redraw);
    // A positive result returns true once the exchange is done; -1 returns false.
    if (given != 0) return given > 0;
    if (!redraw && row_card_clicks(10)) redraw = true;
    if (!redraw && click_in_rect(600, 0, 712, 16) == 1) {
      open_last_races();
      redraw = true;
    }
    if (!redraw) take_order(clicked_label(kTableLabels), redraw);
    if (redraw) {
      if (game_mode == MODE_QUIT) return false;
      univ_recruit_offers_draw();
    }
    if (!screen_idle()) return false;
  }
}

}  // namespace

// Runs the university event: true when the player ends it, false when the game quits or the window
// goes away.
bool univ_recruit_event() {
  univ_rec& t = univ_table[player_univ];
  // Rescales every graduate's ranks to university scale before the first list, which the notes on
  // the page describe.
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 3) senshu_koukou_rank_update_univ_scale(h);
  // Five turns with the scout facility, three without; funds limit them further, at 5 per
  // negotiation.
  recruit_talks_max = facility_table[FACILITY_SCOUT].owned[player_univ] == 1 ? 5 : 3;
  recruit_talks_used = 0;
  std::fill(recruit_talk_count, recruit_talk_count + SENSHU_KOUKOU_COUNT, 0);
  std::fill(recruit_won, recruit_won + SENSHU_KOUKOU_COUNT, 0);
  // The order from the last event is kept; only the page is brought back into range.
  recruit_page = std::clamp(recruit_page, 0, RECRUIT_PAGES - 1);
  univ_recruit_draw();
  if (game_mode == MODE_QUIT) return false;
  for (;;) {
    if (game_mode == MODE_QUIT) return false;
    bool redraw = false;
    if (click_in_rect(600, 0, 712, 16) == 1) {
      open_last_races();
      redraw = true;
    }
    if (!redraw && row_card_clicks(20)) redraw = true;
    if (!redraw && (click_in_rect(890, 0, 1023, 16) == 1 || key_pressed(DIK_RETURN) == 1)) {
      bool gone = false;
      // Ends without confirmation once turns are used up or funds are below the cost of one
      // negotiation.
      const bool nothing_left = recruit_talks_used >= recruit_talks_max || t.funds < 5;
      if (end_confirmed(nothing_left, gone)) return !gone;
      redraw = true;
    }
    // Checks the negotiate links row by row until something calls for a redraw.
    for (int r = 0; r < 20 && !redraw; ++r) {
      const int y = 150 + 25 * r;
      const int h = recruit_row_runner[r];
      if (h == -1 || click_in_rect(770, y, 850, y + 16) != 1) continue;
      // Won runners and the player's own offers are ignored without a message.
      if (recruit_won[h] == 1 || senshu_koukou_table[h].allotted_univ == player_univ) continue;
      // Out of funds or turns, a message explains the refusal; a closed window during it ends the
      // event with false.
      if (t.funds < 5 || recruit_talks_used >= recruit_talks_max) {
        if (!season_enter_message(300, 300, t.funds < 5 ? "資金不足です(Hit Enter Key)"
                                                        : "これ以上は交渉できません。(Hit Enter Key)"))
          return false;
        redraw = true;
        continue;
      }
      // in_list false makes even a runner without a university go through a negotiation and its
      // draw.
      if (!talk_with(h, univ_recruit_chance(h, false), &t.funds, univ_offers_loop)) return false;
      redraw = true;
    }
    if (!redraw && page_keys()) redraw = true;
    // The prompt may have set MODE_QUIT, so that is checked right after the click.
    if (!redraw && search_clicked(130, 105, 210, 121, redraw) && game_mode == MODE_QUIT) return false;
    if (!redraw) {
      const order_label* l = clicked_label(kUnivExtraLabels);
      // Extra labels take priority over the table labels.
      take_order(l ? l : clicked_label(kTableLabels), redraw);
    }
    if (redraw) univ_recruit_draw();
    if (!screen_idle()) return false;
  }
}

// ---- cards ------------------------------------------------------------------------------

namespace {

bool card_back_clicked() { return click_in_rect(10, 30, 90, 46) == 1; }

}  // namespace

void univ_recruit_senshu_card_draw() {
  // The shown index is clamped, so any value of shown_senshu_koukou reads a valid record.
  const int h = std::clamp(shown_senshu_koukou, 0, SENSHU_KOUKOU_COUNT - 1);
  const senshu_koukou_rec& r = senshu_koukou_table[h];
  const int grey = color_text();
  clear_frame();
  put_text(10, 30, "戻る", color_link(), font16);
  put_text(0, 728, "※スピードとスタミナのランクは大学基準で表示しています。", grey, font16);
  put_text(0, 748, "単は単独走、気は気の強さ、カリはカリスマ性、風は風耐性、暑は暑さ耐性、寒は寒さ耐性、安は安定感、回は回復力", grey, font16);
  put_text_fmt(300, 30, grey, font24, "%s (%d年)", r.name, r.grade);
  const bool has_school = r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT;
  if (has_school) put_text(550, 30, koukou_table[r.koukou_id].name, grey, font24);
  auto L = [](int32_t v) { return rank_letter(ability_rank(v)); };
  put_text_fmt(710, 20, grey, font16, "スピード%s スタミナ%s 登り%s 下り%s", rank_letter(r.speed_rank),
               rank_letter(r.stamina_rank), L(r.uphill), L(r.downhill));
  put_text_fmt(710, 40, grey, font16, "単%s 気%s カリ%s 風%s 暑%s 寒%s 安%s 回%s", L(r.solo), L(r.temper),
               L(r.charisma), L(r.wind_res), L(r.heat_res), L(r.cold_res), L(r.stability), L(r.recovery));
  put_text_fmt(300, 60, grey, font16, "ID %d", h);
  if (r.injured == 0)
    put_text(550, 60, "怪我なし", grey, font16);
  else
    put_text(550, 60, "怪我あり", color_error(), font16);
  // Fatigue at or above kega_threshold is highlighted.
  put_text_fmt(630, 60, r.fatigue >= kega_threshold ? color_highlight() : grey, font16, "疲労%3d", r.fatigue);
  put_text_fmt(710, 60, grey, font16, "調子%3d", r.condition);
  if (r.limit_breaks > 0) put_text_fmt(820, 60, grey, font16, "限界突破回数%2d回", r.limit_breaks);
  put_text(300, 204, "メモ：", grey, font16);
  char memo[MEMO_LEN];
  // The memo is copied and terminated at its last byte, so a full memo field still prints as a
  // bounded string.
  std::memcpy(memo, r.memo, MEMO_LEN);
  memo[MEMO_LEN - 1] = '\0';
  put_text(348, 204, memo, grey, font16);
  // For the player's own school, the card shows the count of growth from training together instead
  // of friendship.
  if (r.koukou_id == player_koukou)
    put_text_fmt(400, 150, grey, font16, "一緒に練習成長回数%d回", r.train_together_growth);
  else
    put_text_fmt(380, 150, grey, font16, "仲良し度 %d", r.friendship);
  draw_koukou_bests(r);
  draw_koukou_results(r);
  present_frame();
}

// Waits for the back link, MODE_QUIT or a vanished window; the caller redraws its own page
// afterwards.
void univ_recruit_senshu_card_view() {
  univ_recruit_senshu_card_draw();
  for (;;) {
    if (game_mode == MODE_QUIT || card_back_clicked()) return;
    if (!screen_idle()) return;
  }
}

void univ_recruit_koukou_card_draw() {
  const int s = std::clamp(shown_koukou, 0, KOUKOU_COUNT - 1);
  const koukou_rec& k = koukou_table[s];
  const int grey = color_text();
  clear_frame();
  put_text(10, 30, "戻る", color_link(), font16);
  if (s == player_koukou && game_flags[GF_EASY_START] == 1)
    put_text_fmt(300, 30, grey, font24, "%s(あなたが監督する高校)", k.name);
  else if (s == player_koukou)
    put_text_fmt(300, 30, grey, font24, "%s(いばらの道からのあなたが監督する高校)", k.name);
  else
    put_text(300, 30, k.name, grey, font24);
  put_text_fmt(300, 60, grey, font16, "ID %d", s);
  int line = 0;
  // Lists the school's runners from grade 3 down to grade 1, in id order within a grade, 24 px per
  // line.
  for (int grade = 3; grade >= 1; --grade)
    for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
      const senshu_koukou_rec& r = senshu_koukou_table[h];
      if (r.koukou_id == s && r.grade == grade)
        put_text_fmt(890, 128 + 24 * line++, grey, font16, "%s(%d)", r.name, r.grade);
    }
  put_text(150, 600, "名声順位・TOP7順位再計算", color_link(), font16);
  put_text(0, 688, "緑の「年末駅伝予選」「年末駅伝」を左クリック前回結果概要、右クリック校内記録、SHIFT+左で全体概要、SHIFT+右で大会記録", grey, font16);
  put_text_fmt(380, 60, grey, font16, "名声 %d(全国%d位 都道府県内%d位)", k.meisei, k.meisei_rank_national + 1,
               k.meisei_rank_todoufuken + 1);
  // Widened to 64 bits before adding the bonus flag, which counts only for the player's school.
  const int64_t power = static_cast<int64_t>(k.ikuseiryoku) + (s == player_koukou ? game_flags[GF_MEISHOU_BONUS_KOUKOU] : 0);
  put_text_fmt(420, 84, grey, font16, "育成力 %lld", static_cast<long long>(power));
  put_text_fmt(300, 84, grey, font16, "目標順位 %d位", k.target_place + 1);
  char region_title[64];
  std::snprintf(region_title, sizeof region_title, "%s大会", koukou_region_name(s));
  struct column {
    int x, relay;
    const char* title;
  } columns[] = {{150, KRELAY_YOSENKOUKOU, "年末駅伝予選"},
                 {300, KRELAY_TIKUTAIKAI, region_title},
                 {450, KRELAY_EKIDENKOUKOU, "年末駅伝"},
                 {600, KRELAY_EKIDENIMA, "居間駅伝"}};
  for (const column& c : columns) {
    put_text(c.x, 112, c.title, color_link(), font16);
    draw_relay_totals(c.x, k.ekiden_totals[c.relay], c.relay != KRELAY_YOSENKOUKOU);
    draw_history_lines(c.x, k.race_place_history[c.relay]);
  }
  draw_koukou_records(k);
  present_frame();
}

void univ_recruit_koukou_card_view() {
  univ_recruit_koukou_card_draw();
  // Maps the four column positions to the kind passed to the result and record views.
  static const int kinds[4] = {0, 2, 1, 3};  // koukou_ekiden_kind of the four columns
  for (;;) {
    if (game_mode == MODE_QUIT || card_back_clicked()) return;
    bool redraw = false;
    for (int c = 0; c < 4 && !redraw; ++c) {
      const int x = 150 + 150 * c;
      // A zero result means no button was pressed in that title; button 1 and any other button
      // each lead to a different view, with SHIFT giving two more.
      const int button = mouse_down_in_rect(x, 112, x + 96, 128);
      if (button == 0) continue;
      const bool shift = shift_held();
      if (shift && button == 1) koukou_last_results_view(shown_koukou, kinds[c]);
      else if (shift) koukou_meet_records_view(kinds[c]);
      else if (button == 1) koukou_last_summary_view(shown_koukou, kinds[c]);
      else koukou_school_records_view(kinds[c]);
      redraw = true;
    }
    // Recalculates the fame and TOP7 rankings, then redraws so the card shows the new ranks.
    if (!redraw && click_in_rect(150, 600, 358, 616) == 1) {
      koukou_rankings_update();
      redraw = true;
    }
    if (redraw) {
      if (game_mode == MODE_QUIT) return;
      univ_recruit_koukou_card_draw();
      // Pauses after a redraw so a held button does not fire again at once.
      wait_ms(200);
    }
    if (!screen_idle()) return;
  }
}

// ---- the high-school event -----------------------------------------------------------------

void koukou_recruit_negotiation() {
  // Draws the high-school list: first-years with the 1500 best, letters, school, chance and
  // negotiate link; no funds are involved.
  preparing_notice();
  koukou_recruit_build_list();
  clear_frame();
  draw_date();
  const int grey = color_text();
  put_text(890, 0, "進む(ENTER)＞＞", color_link(), font16);
  put_text(0, 0, "来月高校に入学する選手を獲得する最終チャンスが巡ってきました。", grey, font16);
  put_text(0, 20, "高校への勧誘交渉は経費は掛かりません。", grey, font16);
  put_text(0, 40, "最大5回まで交渉ができます。", grey, font16);
  put_text_fmt(300, 80, grey, font16, "あと%d回交渉できます。", recruit_talks_max - recruit_talks_used);
  put_text(870, 125, "内定高校", grey, font16);
  put_text_fmt(2, 125, grey, font16, "%2d頁目/%d頁", recruit_page + 1, RECRUIT_PAGES);
  // The 1500best label and the table labels with key >= 1 make up the sortable header here.
  draw_order_label(kKoukouBestLabel, recruit_sort_key == -1 ? grey : color_link());
  for (const order_label& l : kTableLabels)
    if (l.key >= 1) draw_order_label(l, l.key == recruit_sort_key ? grey : color_link());
  draw_labels(kKoukouExtraLabels, recruit_sort_key);
  draw_order_label(kKoukouSearchLabel, recruit_sort_key == 102 ? grey : color_link());
  put_text(710, 125, "確率", grey, font16);
  std::fill(recruit_row_runner, recruit_row_runner + 20, -1);
  for (int r = 0; r < 20; ++r) {
    const int n = recruit_page * 20 + r;
    if (n >= list_count) break;
    const int y = 150 + 25 * r, h = koukou_sort_ids[n];
    const senshu_koukou_rec& s = senshu_koukou_table[h];
    stripe(n, y);
    put_text(2, y, s.name, grey, font16);
    draw_time_cell(310, y, s.best_1500, "%d分%02d秒");
    draw_letters(y, s);
    if (s.koukou_id >= 0 && s.koukou_id < KOUKOU_COUNT) put_text(870, y, koukou_table[s.koukou_id].name, grey, font16);
    draw_chance(y, koukou_recruit_chance(h, true));
    // The player's own first-years get no negotiate link.
    if (s.koukou_id != player_koukou) put_text(770, y, "交渉する", color_link(), font16);
    recruit_row_runner[r] = h;
  }
  put_text(0, 688, "↑↓でページ切り替え、SHIFT+↑↓で10頁ずつ", grey, font16);
  put_text(0, 728, trait_note, grey, font16);
  present_frame();
}

// Draws the give-up page of the high-school event: the player's first-years, at most five, sorted
// by a table key when one is in force.
void koukou_recruit_cancel_offer() {
  preparing_notice();
  int n = 0;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT && n < RECRUIT_LIST_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 1 && senshu_koukou_table[h].koukou_id == player_koukou) offer_list[n++] = h;
  // Valid keys here are -1 and 1..12, the ones this page can show as labels.
  const bool table_key = recruit_sort_key == -1 || (recruit_sort_key >= 1 && recruit_sort_key <= 12);
  const int shown = std::min(n, 5);
  std::stable_sort(offer_list, offer_list + shown, [table_key](int32_t a, int32_t b) {
    if (!table_key) return false;
    return order_key(a, recruit_sort_key, false) < order_key(b, recruit_sort_key, false);
  });
  const int grey = color_text();
  clear_frame();
  draw_date();
  put_text(0, 0, "5人までしか獲得できません。", grey, font16);
  put_text(0, 20, "内定を取り消す選手を1人決定してください", grey, font16);
  put_text(870, 125, "内定高校", grey, font16);
  draw_order_label(kKoukouBestLabel, recruit_sort_key == -1 ? grey : color_link());
  for (const order_label& l : kTableLabels)
    if (l.key >= 1) draw_order_label(l, l.key == recruit_sort_key ? grey : color_link());
  put_text(710, 125, "確率", grey, font16);
  std::fill(recruit_row_runner, recruit_row_runner + 20, -1);
  for (int i = 0; i < shown; ++i) {
    const int y = 150 + 25 * i, h = offer_list[i];
    const senshu_koukou_rec& s = senshu_koukou_table[h];
    stripe(i, y);
    put_text(2, y, s.name, grey, font16);
    draw_time_cell(310, y, s.best_1500, "%d分%02d秒");
    draw_letters(y, s);
    put_text(870, y, koukou_table[player_koukou].name, grey, font16);
    put_text(770, y, "内定取消", color_link(), font16);
    recruit_row_runner[i] = h;
  }
  put_text(0, 728, trait_note, grey, font16);
  present_frame();
}

namespace {

// Extra labels first when allowed, then the 1500best label, then table labels with key >= 1; keys
// 0 and -2 cannot be picked here.
const order_label* koukou_order_clicked(bool with_extras) {
  if (with_extras)
    if (const order_label* l = clicked_label(kKoukouExtraLabels)) return l;
  if (click_in_rect(kKoukouBestLabel.x1, kKoukouBestLabel.y1, kKoukouBestLabel.x2, kKoukouBestLabel.y2) == 1)
    return &kKoukouBestLabel;
  for (const order_label& l : kTableLabels)
    if (l.key >= 1 && click_in_rect(l.x1, l.y1, l.x2, l.y2) == 1) return &l;
  return nullptr;
}

// The swap after a won negotiation: the given-up runner goes to the won
// entrant's school, the entrant to the player's.
void koukou_swap(int given, int won) {
  // The order matters: the given runner reads the won entrant's old school before that entrant is
  // moved.
  senshu_koukou_table[given].koukou_id = senshu_koukou_table[won].koukou_id;
  senshu_koukou_table[won].koukou_id = player_koukou;
}

// After a won negotiation: one of the player's five goes to the won entrant's school.
bool koukou_give_up_loop(int won) {
  koukou_recruit_cancel_offer();
  for (;;) {
    if (game_mode == MODE_QUIT) return false;
    bool redraw = false;
    // No card or page clicks here: only give-up links and order labels react.
    const int given = give_up_clicked(5, won, koukou_swap, redraw);
    if (given != 0) return given > 0;
    if (!redraw) take_order(koukou_order_clicked(false), redraw);
    if (redraw) koukou_recruit_cancel_offer();
    if (!screen_idle()) return false;
  }
}

}  // namespace

// Runs the high-school event: true when the player ends it, false when the game quits or the
// window goes away.
bool koukou_recruit_event() {
  recruit_talks_max = 5;
  recruit_talks_used = 0;
  std::fill(recruit_talk_count, recruit_talk_count + SENSHU_KOUKOU_COUNT, 0);
  std::fill(recruit_won, recruit_won + SENSHU_KOUKOU_COUNT, 0);
  // Each high-school event starts in 1500-best order.
  recruit_sort_key = -1;
  recruit_page = std::clamp(recruit_page, 0, RECRUIT_PAGES - 1);
  koukou_recruit_negotiation();
  if (game_mode == MODE_QUIT) return false;
  for (;;) {
    if (game_mode == MODE_QUIT) return false;
    bool redraw = false;
    if (click_in_rect(890, 0, 1023, 16) == 1 || key_pressed(DIK_RETURN) == 1) {
      bool gone = false;
      // The only limit is the five turns, so ending is silent only when all five are used.
      if (end_confirmed(recruit_talks_used >= recruit_talks_max, gone)) return !gone;
      redraw = true;
    }
    for (int r = 0; r < 20 && !redraw; ++r) {
      const int y = 150 + 25 * r;
      const int h = recruit_row_runner[r];
      if (h == -1 || click_in_rect(770, y, 850, y + 16) != 1) continue;
      // Won runners and first-years already at the player's school are skipped without a message.
      if (recruit_won[h] == 1 || senshu_koukou_table[h].koukou_id == player_koukou) continue;
      if (recruit_talks_used >= recruit_talks_max) {
        if (!season_enter_message(300, 300, "これ以上は交渉できません。(Hit Enter Key)")) return false;
        redraw = true;
        continue;
      }
      // nullptr funds keep these negotiations free.
      if (!talk_with(h, koukou_recruit_chance(h, false), nullptr, koukou_give_up_loop)) return false;
      redraw = true;
    }
    if (!redraw && page_keys()) redraw = true;
    // The search label sits where the friendship label is in the university list; the prompt may
    // set MODE_QUIT.
    if (!redraw && search_clicked(940, 125, 1020, 141, redraw) && game_mode == MODE_QUIT) return false;
    if (!redraw) take_order(koukou_order_clicked(true), redraw);
    if (redraw) koukou_recruit_negotiation();
    if (!screen_idle()) return false;
  }
}
