// History files of the university relays: internal interface of the race routine.
#pragma once

#include <vector>

#include "univ_ekiden/relay.h"

// The first history or chronicle file of the current race that could not be
// written (empty: none); the race routine reports it once.
void relay_write_failures_clear();
void relay_write_failed(const char* relative);
const char* relay_first_write_failure();
// Shows the first failed write, if any, and waits for a key.
void report_first_write_failure();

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
