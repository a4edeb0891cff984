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
  // ---- the sub-screens; each returns with game_mode 1 when the window went away ----
  void (*replay)();
  void (*results)();
  void (*summary)(int32_t team_id);
  void (*course)();
  // ---- the ids shown in the ten rows of a mode-0 page (-1 empty) ----
  int32_t* row_ids;
};

// Keeps the saved page state valid for the loaded course: the display point (a
// stage or row out of range, negative included, goes to the start), the span
// (from < 0, from >= to or to beyond the stage: 0..1), the mode (0..2, else 0);
// every page back to 0.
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

// 1 while a replay opened from the page may resume; the page's 戻る clears it.
extern int32_t replay_prepared;
