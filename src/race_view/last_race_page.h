// The previous-edition page: one loaded edition shown at a display point of
// its course (a stage and a 100 m row), with the course header and one of three
// lists of ten rows a page (teams at the point, runners at the point, runners
// between two points of the stage). One controller for every family: a
// family supplies the edition through a descriptor (its teams and runners by
// slot, its texts and its sub-screens); the course is the previous-edition
// course copies (last_race_stage_count, last_course_rows, last_course_elevation).
// The page state is the saved last_view_* values.
#pragma once

#include <cstdint>

struct last_race_page_desc {
  // ---- the edition by slot ----
  int teams;    // N: team slots 0..N-1
  int runners;  // runner slots scanned for a stage's runners
  double (*team_row_time)(int team, int stage, int row);
  const char* (*team_name)(int team);
  int32_t (*team_id)(int team);  // what the summary page and row clicks take
  bool (*team_is_player)(int team);
  int (*runner_team)(int runner);   // team slot of a runner slot, -1 none
  int (*runner_stage)(int runner);  // stage he ran, -1 none
  const char* (*runner_name)(int runner);
  int (*runner_grade)(int runner);
  double (*runner_row_time)(int runner, int row);
  // the pack number (0 none), break-away and dropped flags of his row
  void (*runner_row_tags)(int runner, int row, int* pack, bool* breakaway, bool* dropped);
  // ---- texts ----
  void (*title)(char* out, int size);
  const char* team_order_label;  // mode 0's label, e.g. "高校順表示"
  const char* click_hint;        // mode 0's help line, e.g. "高校名をクリックで概要表示"
  // ---- the sub-screens; each returns with game_mode 1 when the window went away;
  //      replay, results and summary may be nullptr (no link) ----
  void (*replay)();
  void (*results)();
  void (*summary)(int32_t team_id);
  void (*course)();
  // ---- the ids shown in the ten rows of a mode-0 page (-1 empty) ----
  int32_t* row_ids;
  // ---- where the families differ (zero: the high-school page) ----
  int title_y;             // the title at (0, title_y)
  int team_pages;          // 0: every list has (N - 1) / 10 + 1 pages and Up/Down wrap;
  int runner_pages;        //   else fixed counts, Up/Down stop at the ends
  int runner_limit;        // list positions a runner list draws (0: N)
  unsigned modes;          // bit m: mode m can be chosen (0: all three); another mode draws no list
  bool page_number_always; // "%d頁目" also over an empty page
  bool no_team_runners;    // mode 0 without the runner column and tags
  int team_gap_x;          // x of mode 0's gap column (0: 476, beside the runner column)
  bool runner_tags;        // modes 1 tag the runner's state of the row before the point
  bool keep_replay;        // 戻る leaves replay_prepared as it is
  // mode 1 with one team: the team slot shown, -1 every team; nullptr = no choice
  int (*chosen_team)();
  void (*choose_team)();        // the team choice of mode 1
  const char* choose_label;     // its label at (310, 170), e.g. "表示大学設定"
};

// Keeps the saved page state valid for the loaded course: the display point (a
// stage or row out of range, negative included, goes to the start), the span
// (from < 0, from >= to or to beyond the stage: 0..1), the mode (0..2, else 0);
// every page back to 0; the one-team page into 0..159.
void last_race_page_enter();
// Clears, draws the whole page for the current state, presents.
void last_race_page_draw(const last_race_page_desc& d);
// Draws the page and runs its loop until 戻る (replay_prepared cleared) or the
// window goes away (game_mode 1).
void last_race_page_loop(const last_race_page_desc& d);

// The moves of the display point: 1 = 100 m, 10 = 1 km, 100 = 10 km; forward
// when `forward`. Changing the stage resets the span to 0..1.
void last_race_point_move(int step, bool forward);
// The number of pages of a list of N rows, and the next page up or down (wrapping).
int last_race_page_count(int teams);
int last_race_page_step(int page, int teams, bool down);
// The one-team pages of mode 1: positions 0..n-1 of the sorted list whose
// runner `of_team(position)` says belongs to the team, ten a page, into
// last_view_page_first / last_view_page_last (-1 for a page without any).
void last_race_team_pages(int n, bool (*of_team)(int position));

// 1 while a replay opened from the page may resume; the page's 戻る clears it.
extern int32_t replay_prepared;
