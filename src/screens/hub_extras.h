// Smaller hub pages: the previous-races menu (前回大会), the rankings of the
// news page (new entrants on 5 April, traits from 25 January to 15 March) and
// the sandbox ability editors of the runner screen.
#pragma once

#include <cstdint>

// ---- previous-races menu (game_screen 4) -------------------------------------------
// 1 while the university recruiting event has the menu open: the menu then
// shows "選手獲得画面に戻る" in place of the top bar.
extern int32_t scouting_return;

// Draws one full frame of the menu (cleared first, presented last).
void last_race_menu_draw();
// The screen loop; returns after setting game_screen or game_mode, or, while
// scouting_return is 1, when the return label is clicked.
void last_race_menu();
// Whether the race entry `index` (0..9, in page order) can be opened on the
// current date.
bool last_race_entry_available(int index);

// ---- rankings in the news ----------------------------------------------------------
// The 5 April section: page 0 the ten fastest new entrants of the universities
// (5000 m) and the high schools (1500 m), page 1 the new entrants of the
// player's two schools; the page is game_flags[GF_RESULT_PAGE2].
bool news_new_entrant_rankings();
// Traits of the trait rankings, in the order of their dates.
enum news_trait : int32_t {
  NEWS_TRAIT_TEMPER = 0,    // 25 January, highest first
  NEWS_TRAIT_CHARISMA = 1,  // 5 February, highest first
  NEWS_TRAIT_WIND = 2,      // 15 February, lowest first
  NEWS_TRAIT_HEAT = 3,      // 25 February, lowest first
  NEWS_TRAIT_COLD = 4,      // 5 March, lowest first
  NEWS_TRAIT_SOLO = 5,      // 15 March, highest first
};
// One trait ranking of the university runners of years 1 to 3, with the
// trait's explanation.
void news_trait_ranking(int32_t trait);
// The trait ranking of the current date (nothing on a date without one).
bool news_trait_rankings();
// The ranking order of the trait ranking: the runners of years 1 to 3 only,
// by the trait in the trait's direction, ties by id. Returns the count; the
// ids are left in univ_sort_ids.
int news_trait_order(int32_t trait);

// ---- sandbox ability editors ---------------------------------------------------------
// Edit shown_senshu_univ / shown_senshu_koukou until "戻る" or game_mode 1.
void sandbox_edit_univ_runner();
void sandbox_edit_koukou_runner();
// Ask one ability (index 0..11 university, 0..9 high school) and store it.
void sandbox_input_univ_ability(int32_t id, int32_t index);
void sandbox_input_koukou_ability(int32_t id, int32_t index);
// The stores behind the number entries (v already in range), keeping the
// derived values consistent.
void sandbox_set_univ_base_power(int32_t id, int32_t v);
void sandbox_set_univ_aptitude(int32_t id, int32_t v);
void sandbox_set_koukou_base_power(int32_t id, int32_t v);
void sandbox_set_koukou_aptitude(int32_t id, int32_t v);
// 基本走力 as the editors show it (curve value less the limit curve floor).
int64_t sandbox_univ_base_power(int32_t id);
int64_t sandbox_koukou_base_power(int32_t id);
