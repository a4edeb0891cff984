// The records screen (記録画面, game_screen 5): the all-time and current top
// tens of runners, team averages, winners, rankings and relay records of the
// high schools and universities; and the stage all-time top-ten page.
#pragma once

#include <cstdint>

#include "world/records.h"

// ---- state of the screen -------------------------------------------------------------
// The side (0 high schools, 1 universities) and the category menu row (0..24)
// are the saved records_screen_univ and records_screen_category.
extern int32_t records_page;               // page of 歴代全優勝校, 0-based, no upper bound
extern int32_t records_grade_filter;       // high-school current-best pages: 0 all, 1..3
extern int32_t records_grade_filter_univ;  // university current-best pages: 0 all, 1..4
extern int32_t records_row_runner_ids[10];  // runners of the rows of the current-best page drawn last (-1 none)

constexpr int RECORDS_CATEGORIES = 25;

// The screen's loop; leaves by setting game_screen or game_mode.
void records_screen();
// Draws the page described by the state (after the preparation message) and presents it.
void records_screen_draw();
// The page body alone (no frame, no present): used by the drawer and the tests.
void records_page_body(int side, int category);

// ---- the menu ---------------------------------------------------------------------------
// Label of a category row on a side; nullptr for a row without one.
const char* records_category_label(int side, int category);

// ---- texts ---------------------------------------------------------------------------------
// Whole seconds of a stored double time: finite values in 0..360001 cut toward
// zero, anything else `none` (the field's no-time value).
int32_t records_seconds(double t, int32_t none);
// A stored name of at most 13 bytes as a NUL-terminated string (a full field
// without its NUL keeps all 13 bytes).
struct records_name {
  char s[NAME_LEN + 1];
};
records_name records_name_of(const char* field);

// ---- relay records (team record, stage records, first-year stage records) -------------
// One relay's all-time tables as the pages read them.
struct relay_records_view {
  int stages;
  const int32_t (*time)[10];  // [stage][place]
  const int32_t (*year)[10];
  const char (*runner)[10][NAME_LEN];
  const char (*team)[10][NAME_LEN];
  const int32_t (*grade)[10];
  int32_t course_time;
  int32_t course_year;
  const char* course_team;  // NAME_LEN bytes
  const rekidai_univ_freshman_stage_entry* freshman;  // nullptr for the high-school relays
};
// The university relay of univ_race_code 1, 10 or 11; false for another code.
bool univ_relay_records(int32_t code, relay_records_view& v);
// The high-school relay of koukou_ekiden_kind 1 (年末駅伝) or 3 (居間駅伝); false otherwise.
bool koukou_relay_records(int32_t kind, relay_records_view& v);
// The relay record body: the title at (300, 60), the team record, the stage
// records with their times green at (250, 140 + 30 s) and, for the
// universities, the first-year rows below.
void relay_records_draw(const char* title, const relay_records_view& v);
// The title of a relay record page, or nullptr for another code.
const char* univ_relay_records_title(int32_t code);

// ---- the stage all-time top ten ----------------------------------------------------------
// The page of one relay stage's ten best times: draws, waits for 戻る and
// returns. A code other than 1, 10, 11 or a stage outside the relay's stages
// draws only 戻る.
void univ_kukan_top10_view(int32_t univ_race_code, int32_t stage);
// The same page over the high-school relays (kind 1 or 3) is
// koukou_kukan_top10_view (koukou_views/koukou_history.h).
