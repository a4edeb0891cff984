// The lengths of the append-only history files (chronicles, the coach career,
// winners, the weather log, runner logs and the graduates archive), recorded
// with every save so that a load can cut away what was appended after it.
#pragma once

#include <string>
#include <vector>

// The file of the save that holds them.
constexpr const char* HISTORY_LENGTHS_DAT = "save/history.dat";

// Whether a path of the game folder is one of the history files.
bool is_history_file(const std::string& relative);
// The history files present now with their lengths, as the file's text: a
// head line, then one "length path" line per file in path order, then "end".
std::string history_lengths_text();
// Cuts every history file back to the length recorded in HISTORY_LENGTHS_DAT
// and removes those it does not list. A save without the file (older saves)
// leaves history as it is. False (history untouched) when the file is damaged,
// or when a file could not be cut back.
bool history_cut_back();
