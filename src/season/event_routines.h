// The routines the event calendar of the turn runs: the entry, prediction
// and race routines of the university ekidens, the university meets and
// qualifiers, the high-school meets and ekidens and the race tools, and the
// school-year turnover, the year-end finances and the summer camp.
//
// Contracts the turn relies on:
// - An entry routine does its first-call set-up only while entry_screen_open
//   is 0 and then sets it to 1. It returns with game_mode 10 when the player
//   left its screen for another one (the turn stops and is re-entered later),
//   with game_mode unchanged when the race is to be run (at once during the
//   holiday or when the player does not coach that team), with game_mode 1 or
//   -1 when the window is gone.
// - A prediction returns with game_mode 10 on "＜＜戻る", else unchanged.
// - A race routine computes its race only while event_computed (or its area's
//   slot of yosenkoukou_computed / tikutaikai_computed) is 0 and then sets it
//   to 1; it never sets game_mode to 10; 1 or -1 when the window is gone. A
//   race whose input (course, fame table, entries, folders) fails shows its
//   message and returns with nothing written and its flag left at 0: the turn
//   goes on and the date moves past it, so it is skipped for this edition.
//
// And the hub pages the recruiting page opens (last below).
#pragma once

#include <cstdint>

// University ekidens.
void ekiden10_entry();
void ekiden10_race();
void ekiden11_entry();
void ekiden11_race();
void ekiden01_entry();
void ekiden01_race();

// University meets and qualifiers.
void univ_5000m_entry();
void univ_5000m_race();
void univ_10000m_entry();
void univ_10000m_race();
void univ_half_entry();
void univ_half_race();
void yosen11_entry();
void yosen11_race();
void yosen01_entry();
void yosen01_race();
void half03_entry();
void half03_race();

// High-school meets and ekidens.
void koukou_1500m_entry();
void koukou_1500m_race();
void koukou_5000m_entry();
void koukou_5000m_race();
void koukou_10000m_entry();
void koukou_10000m_race();
void yosenkoukou_entry();
void yosenkoukou_race(int todoufuken);
void tikutaikai_entry();
void tikutaikai_race(int tiku);
void ekidenkoukou_entry();
void ekidenkoukou_race();
void ekidenima_entry();
void ekidenima_race();

// Race tools: the pre-race predictions.
void ekiden10_prediction();
void ekiden11_prediction();
void ekiden_ai_prediction();
void yosen11_prediction();
void yosen01_prediction();

// The school year.
void school_year_turnover();
void year_end_finances();
void summer_camp();

// ---- pages of the hub the university recruiting page opens ---------------------------
// The previous-races menu (screens/hub_extras.h): scouting_return 1 while the
// recruiting page has it open, so that it offers the way back.
extern int32_t scouting_return;
void last_race_menu();
// A high school's history pages of one relay by koukou_ekiden_kind
// (koukou_views/koukou_history.h).
void koukou_school_records_view(int32_t kind);
void koukou_last_summary_view(int32_t koukou, int32_t kind);
void koukou_last_results_view(int32_t koukou, int32_t kind);
void koukou_meet_records_view(int32_t kind);
