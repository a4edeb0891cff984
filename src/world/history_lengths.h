// The lengths of the append-only history files (chronicles, the coach career,
// winners, the weather log, runner logs and the graduates archive), recorded
// with every save so that a load can cut away what was appended after it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/gamefs.h"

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
// What a cut-back works from: the save's lengths file, read and parsed, and
// the history files present, listed (history_cut_back_plan changes nothing).
struct history_cut_plan {
  bool have_lengths = false;  // false for an older save without the file
  bool parsed = false;        // false when the file is damaged
  std::string text;
  std::map<std::string, long long> recorded;  // path -> length
  std::vector<game_tree_file> listed;         // as history_files_now()
};
history_cut_plan history_cut_back_plan();
// Cuts every history file back to the length recorded in HISTORY_LENGTHS_DAT
// and removes those it does not list; files kept for this save in
// HISTORY_KEPT_DAT are first written back as they were. A save without the
// lengths file (older saves) leaves history as it is. False (history
// untouched) when the file is damaged, or when a file could not be put back.
// The files now shorter than the save recorded (cut, or deleted) are added to
// `short_files` in path order.
// `plan` is one made by history_cut_back_plan() since the last change to the
// history files (a load makes it while it reads the save); without it, the
// cut-back makes its own.
bool history_cut_back(std::vector<std::string>* short_files = nullptr, const history_cut_plan* plan = nullptr);
// Every history file present now, relative to the game folder, with its size
// (that of its new version while a day's batch holds it), in path order.
std::vector<game_tree_file> history_files_now();
// Before files of the history are rewritten in place (not appended to): the
// part of each that the last save recorded is kept in HISTORY_KEPT_DAT, once,
// written and synced before the call returns, so that a load of that save can
// put it back. Nothing to do without a save. False when it could not be kept.
bool history_keep_saved_parts(const std::vector<std::string>& relatives);
