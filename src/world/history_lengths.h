// The lengths of the append-only history files (chronicles, the coach career,
// winners, the weather log, runner logs and the graduates archive), recorded
// with every save so that a load can cut away what was appended after it.
#pragma once

#include <string>
#include <vector>

// The file of the save that holds them.
constexpr const char* HISTORY_LENGTHS_DAT = "save/history.dat";
// The saved parts of history files rewritten in place since the save (the
// runner logs of the slots the school-year turnover gives to new runners),
// stamped with the save's lengths file.
constexpr const char* HISTORY_KEPT_DAT = "save/history_kept.dat";

// Whether a path of the game folder is one of the history files.
bool is_history_file(const std::string& relative);
// The history files present now with their lengths, as the file's text: a
// head line, then one "length path" line per file in path order, then "end".
std::string history_lengths_text();
// Cuts every history file back to the length recorded in HISTORY_LENGTHS_DAT
// and removes those it does not list; files kept for this save in
// HISTORY_KEPT_DAT are first written back as they were. A save without the
// lengths file (older saves) leaves history as it is. False (history
// untouched) when the file is damaged, or when a file could not be put back.
// The files now shorter than the save recorded (cut, or deleted) are added to
// `short_files` in path order.
bool history_cut_back(std::vector<std::string>* short_files = nullptr);
// Before files of the history are rewritten in place (not appended to): the
// part of each that the last save recorded is kept in HISTORY_KEPT_DAT, once,
// written and synced before the call returns, so that a load of that save can
// put it back. Nothing to do without a save. False when it could not be kept.
bool history_keep_saved_parts(const std::vector<std::string>& relatives);
