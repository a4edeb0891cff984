// The high-school ekiden history pages: what the four high-school relays left
// behind, for one meet named by its koukou_ekiden_kind (0 prefectural
// qualifier, 1 national meet, 2 regional meet, 3 spring meet). One family over
// the relay descriptors; the pages read the history files and the records and
// write nothing.
//
// Every view may leave game_mode at 1 (or -1) when the window went away; the
// caller checks it.
#pragma once

#include <cstdint>

// The school's own records in the meet (best total, best time of each stage).
void koukou_school_records_draw(int32_t koukou, int32_t kind);
void koukou_school_records_view(int32_t kind);  // for shown_koukou

// The school's result in the last edition, from its school result file. When
// the file cannot be read (missing or of another size) the page is the
// "データがありません" message instead (naming the file when the school ran
// the last edition, or its year is past the game year), and the draw returns false.
bool koukou_last_summary_draw(int32_t koukou, int32_t kind);
// The body of that page from the summary tables as last read (no file read):
// the total at (x, y), the column heads 30 px below, one row per stage every
// 30 px from 60 px below. The news page draws it at its own origin. A row
// whose values fail their checks (place, grade, time) is left out; returns how
// many were.
int koukou_last_summary_rows(int32_t koukou, int32_t kind, int x, int y);
// The one note naming the school's file under a page that left rows out (none for 0 rows).
void koukou_last_summary_note(int32_t koukou, int32_t kind, int x, int y, int rows);
// "前回大会は出場していません" for a school that did not run the last edition.
void koukou_last_summary_view(int32_t koukou, int32_t kind);

// The overall result of the last edition (top ten schools of the school's
// field, stage winners) from the meet summary file; false, with the
// "データがありません" message drawn, when the file cannot be read.
bool koukou_last_results_draw(int32_t koukou, int32_t kind);
// Page 3 with the stage top-ten sub-page (a click on a stage winner's line);
// "データがありません" before the meet's first edition.
void koukou_last_results_view(int32_t koukou, int32_t kind);

// The meet records: the school's prefecture or region, or the national ones.
void koukou_meet_records_draw(int32_t koukou, int32_t kind);
void koukou_meet_records_view(int32_t kind);  // for shown_koukou

// The all-time top ten of one stage (0-based) of the national (kind 1) or the
// spring meet (kind 3); any other kind or stage shows only "戻る".
void koukou_kukan_top10_view(int32_t kind, int32_t stage);
