// History files of the university relays: internal interface of the race routine.
#pragma once

#include <vector>

#include "univ_ekiden/relay.h"

// The first history or chronicle file of the current race that could not be
// written (empty: none); the race routine reports it once.
void relay_write_failures_clear();
void relay_write_failed(const char* relative);
const char* relay_first_write_failure();
// Shows the first failed write on a page until a key (nothing when none failed).
void relay_report_write_failure();

// Appends the lines to a chronicle file; a failure is noted.
void append_nenpyou_lines(const char* relative, const std::vector<nenpyou_line>& lines);

// Writes last.dat of a university race into data/kako/<stem>/ from the
// current tables: the entered runners of race_history `kind` in `compact_slots`
// slots (unused ones zero) when compact_last_dat is 1 and they fit, else all
// 1600 runners. False on a failed write (noted).
bool write_last_dat(const char* stem, int kind, int compact_slots);

bool write_eikyou_files(const univ_relay_desc& d);
bool append_rekidaiyuushou(const univ_relay_desc& d);

// The copy of the comparison records taken at the race start.
extern hikakukiroku_rec hikakukiroku_at_start;
void hikakukiroku_restore(const univ_relay_desc& d);

// ---- the same files by path (shared with the high-school relays) --------------------------
// Comparison records: load (missing or wrong-sized: "no record", false), save,
// keep the start copy, and restore it after the race.
bool hikakukiroku_load_path(const char* path);
bool hikakukiroku_save_path(const char* path);
bool hikakukiroku_keep_path(const char* path);
void hikakukiroku_restore_path(const char* path);
// The whole time-loss table; a failure is noted.
bool write_eikyou_path(const char* path);
// One winners record {game_year, name, total} appended; a failure is noted.
bool append_winner_path(const char* path, const char* name, double total);
