// The race files under data/kako (previous editions, summaries, top tens,
// comparison records and the like: every file there that is not a history
// file) go back with the save. The save lists the ones it has; the first time
// after a save that a race replaces one of them, the saved version is kept (a
// hard link to it, as the new version replaces it by rename); a load puts the
// kept versions back and removes the race files the save never had.
#pragma once

#include <string>
#include <vector>

// The list of the save, part of the save's commit.
constexpr const char* RACE_FILES_DAT = "save/race_files.dat";
// The saved versions kept since the save, with the stamp of its list.
constexpr const char* RACE_KEPT_DIR = "save/race_kept";

// Whether a path of the game folder is a race file.
bool is_race_file(const std::string& relative);
// The race files present now, as the list's text: a head line bound to the
// save's history lengths text, one path per line in path order, then "end".
std::string race_files_text(const std::string& history_lengths);
// After a save's commit: the versions kept for the save replaced are dropped.
void race_files_saved();
// At load, after the save's files are read: every kept version is put back and
// the race files the save never had are removed. An older save without a list
// leaves the race files as they are. False, with the first file that could not
// be put back or removed in `failed`, when one failed.
// `listed` is race_files_now() when listed since the last change to the race
// files (a load lists them while it reads the save).
bool race_files_roll_back(std::string* failed, const std::vector<std::string>* listed = nullptr);
// The race files present now, in path order.
std::vector<std::string> race_files_now();
// The same, with the temporary files under data/kako (a day's batch or a
// roll-back cut short left them; outside a batch nothing reads them).
struct race_tree {
  std::vector<std::string> files;      // race_files_now()
  std::vector<std::string> leftovers;  // every *.tmp, in path order
};
race_tree race_tree_now();
// Keeps the saved version of a race file about to be replaced (installed as
// the file layer's hook at program load); false when it could not be kept,
// and the file must then not be replaced.
bool race_file_replacing(const char* relative);
