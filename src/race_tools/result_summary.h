// The result summary (結果概要) of one university in a relay: its final place
// and total, and for every stage its passing place, its runner, his place
// among the stage's runners and his stage time. One computation over a data
// source (an edition's course, team and runner tables), drawn into the page
// the caller is drawing at a vertical offset; nothing is presented.
#pragma once

#include <cstdint>

#include "world/records.h"

// An edition of a relay as the summary reads it. Runner slots are not runner
// ids: the runners are found by university and stage.
struct relay_summary_source {
  int32_t year;
  int32_t stage_count;                   // clamped to 0..MAX_STAGES
  const int32_t* course_rows;            // [MAX_STAGES]; each clamped to 0..MAX_ROWS
  const univ_rec* univs;                 // UNIV_COUNT records of the edition
  const senshu_univ_rec* runners;        // SENSHU_UNIV_COUNT slots of the edition
};

// The loaded previous edition (last_race_year, last_course_rows,
// last_univ_table, last_senshu_univ_table).
relay_summary_source last_edition_summary_source();

struct relay_summary_stage {
  int32_t passing_place;  // 0-based position among the 40 universities after the stage
  int32_t runner_slot;    // -1: the university had no runner on the stage
  int32_t grade;
  char name[NAME_LEN];
  int32_t stage_place;    // 0-based position among all slots by stage time
  double stage_time;
};

struct relay_summary {
  int32_t year;
  int32_t stage_count;
  int32_t final_place;  // passing place after the last stage
  double total;         // cumulative time after the last stage
  relay_summary_stage stages[MAX_STAGES];
};

// Fills `out` for university `univ` of the relay with univ_race_code 10, 11
// or 1. A university outside the relay starts every stage 360001 s behind, so
// it ranks behind every participant. False for another code or university.
bool relay_summary_compute(const relay_summary_source& src, int univ, int univ_race_code, relay_summary& out);

// Draws a computed summary with the university's name; every y moves down by
// y_offset.
void relay_summary_draw(const relay_summary& s, const char* univ_name, int univ_race_code, int y_offset);

// The news page's summary: the loaded previous edition of the relay, titled
// with the university's current name, at the page's own height.
void ekiden_result_summary(int univ, int univ_race_code);
