// The school screen (学校画面): one university or one high school with its
// history, records and lists, the way into its roster, chronology and
// previous-edition pages, and the edit dialogs (coach change, 名将 bonus,
// name, uniform colours, school-name search).
#pragma once

#include <cstdint>

// The screen loop, run by game_main_root while game_screen is 2.
void school_screen();
// Clears the frame, draws the page of the current state and presents it.
void school_screen_draw();

// ---- edit dialogs (shown school by school_screen_tab) -------------------------------
void meishou_panel();
void coach_change_koukou();
void coach_change_univ();
// True when the player's university may be left: no entry phase is open, or
// its entry for the open event is complete. Otherwise shows why and returns
// false.
bool univ_entry_complete();
void funds_prompt();
void school_rename();
void uniform_color_change(bool upper);
// The school-name search of the high-school view (the search text is the
// shared search_text); overloads the plain search of the choice pages.
void koukou_name_search();

// ---- the all-time records of a university ekiden (univ_race_code 10, 11, 1) --------
void univ_ekiden_record_page(int32_t univ_race_code);

// ---- the university ranking pieces of the page (exposed for tests) ------------------
// Fame rank (0-based) of `univ` among the 40 universities, ties to the lower id.
int univ_fame_rank(int32_t univ);
// Top-ten average of one time field (0 best 5000, 1 latest 5000, 2 best 10000,
// 3 latest 10000, 4 best half, 5 latest half) of `univ`, and its 0-based rank
// among the 40 universities by the ten-runner sum (ties to the lower id);
// `complete` is false when the ten include a runner without a time (the
// page then draws neither the average nor the rank).
struct univ_top10_result {
  int32_t average;
  int32_t rank;
  bool complete;
};
univ_top10_result univ_top10_average(int field, int32_t univ);

