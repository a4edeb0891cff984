// The result sections of the news page: what the events of the previous
// turn left behind, drawn into the news page on the dates that follow them.
// Each returns false when the drawing must be abandoned (the window went
// away: game_mode is then 1).
#pragma once

#include <cstdint>

// University relays: univ_race_code 10 (15 October), 11 (15 November), 1 (15 January).
// The page is chosen by result_page2 (October, November) or ekiden01_result_view.
bool news_univ_relay_results(int32_t univ_race_code);
// Inter-college league: interim standings (15, 25 May) and final standings (5 June).
bool news_league_interim();
bool news_league_final();
// Qualifiers: November (25 June), New-Year (25 October, two pages by result_page2).
bool news_yosen11_result();
bool news_yosen01_result();

// High-school relays by koukou_ekiden_kind: 0 yosenkoukou (5 November), 1
// ekidenkoukou (5 January), 2 tikutaikai (5 December), 3 ekidenima (25 March).
// Page by result_page2: the field's outcome, or the player's school.
bool news_koukou_relay_results(int32_t koukou_ekiden_kind);
// The summary file the high-school page about to be drawn needs, read once per
// visit (news_results_prepare and news_results_visit_begin call these).
void news_koukou_results_prepare();
void news_koukou_results_visit_begin();

// ---- the visit of the news page ------------------------------------------------------
// The own university's page reads the relay's previous-edition file once per
// visit of the news page and keeps it for the page changes of that visit.
// news_results_visit_begin forgets what the last visit read.
void news_results_visit_begin();
// Before the page is cleared: reads the file the page about to be drawn needs,
// once per visit. A missing or wrong-sized file is reported once (its name and
// "の読み込みに失敗", then a key) and the page is drawn without it. False when
// the window went away (game_mode 1).
bool news_results_prepare();

// ---- pieces of the sections (pure over the world tables) -----------------------------
enum news_heading_kind : int {
  NEWS_HEADING_NONE = 0,    // no winner: the relay has no result
  NEWS_HEADING_PLAIN = 1,   // a winner who did not win the edition before
  NEWS_HEADING_STREAK = 2,  // consecutive wins, streak 2..100
  NEWS_HEADING_DOUBLE = 3,  // November after October
  NEWS_HEADING_TRIPLE = 4,  // New Year after October and November
};
struct news_heading {
  int kind;
  int32_t winner;  // lowest university id with place 0; -1 when none
  int32_t streak;  // consecutive wins from the newest edition (NEWS_HEADING_STREAK)
};
news_heading news_relay_heading(int32_t univ_race_code);
// The winner heading of a national high-school meet (kind 1 or 3): the lowest
// school id with place 0, plain or with its streak (2..100); NONE without a winner.
news_heading news_koukou_heading(int32_t koukou_ekiden_kind);

// The sum of a university's row_times over stages first..last of the current
// course; NOT_RUNNING_KEY when it did not run the New-Year relay.
double news_half_course_key(int32_t univ, int first_stage, int last_stage);

// The interim standing of division d: its members in order of points
// (descending, equal points in id order) and their places (1, 2, 2, 4 for a
// tie). Returns the number of members.
int league_interim_standing(int d, int32_t* ids, int32_t* places);
