// The pages of a university race's previous edition that the school screen
// opens: one university's result summary, the result list with the stage
// winners (and the New-Year relay's half rankings), and a university's relay
// record book. The first two read the previous-edition tables the caller
// loaded (load_last_race_univ); the record book reads univ_table.
#pragma once

#include <cstdint>

// The page of the New-Year relay's results: on the news screen of 15 January
// (0, 1, 2) and in the previous-edition result list (0, 1). Not saved.
extern int32_t ekiden01_result_view;

// The result summary of university `univ` in the loaded previous edition of
// the race with univ_race_code 10, 11, 1 (relays) or 101, 111 (qualifiers).
// A university that did not run that race gets "前回大会は出場していません"
// and a key; another code or university a page with only "戻る".
void univ_last_summary_view(int32_t univ, int32_t univ_race_code);
void univ_last_summary_draw(int32_t univ, int32_t univ_race_code);  // cleared, drawn, presented

// The result list of the loaded previous relay (code 10, 11 or 1). The
// New-Year list shows page ekiden01_result_view: 0 the places and the stage
// winners, 1 the places beside the first- and second-half rankings; Up and
// Down switch them.
void univ_last_results_draw(int32_t univ_race_code);  // cleared, drawn, presented
void univ_last_results_view(int32_t univ_race_code);

// The relay record book (code 10, 11 or 1) of the university shown on the
// school screen (shown_univ).
void univ_school_records_draw(int32_t univ, int32_t univ_race_code);  // cleared, drawn, presented
void univ_school_records_view(int32_t univ_race_code);
