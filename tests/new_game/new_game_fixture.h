// Shared pieces of the new-game tests: a game folder in memory-backed storage
// with the shipped names and start tables, a headless program run, and the
// checks every finished new game must pass.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "test_support.h"

class new_game_folder : public qvtest::game_dir {
 public:
  new_game_folder()
      : game_dir("qv_newgame", {"data", "settei/windowmode.dat"}, true) {}
};

using qvtest::file_size;
using qvtest::read_file;
using qvtest::write_file;

// Line n (0-based) of a shipped CP932 name list, without its line end.
std::string shipped_line(const char* relative, int n);
// The values of a shipped start table (number-table text), n lines.
std::vector<int32_t> shipped_start_table(const char* relative, int n);

// History content an old game leaves behind; a new game must keep it until
// the player has made his choices, and empty it then.
extern const std::string kOldHistory;
extern const char* const kOldHistoryFiles[5];
void write_old_history(const new_game_folder& folder);

// Puts every saved value of the world back as a program start has it.
void reset_to_program_start();

// Headless program runs from the title in a fresh game folder.
class NewGameRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs game_start and checks that the whole script was used up.
  void run_program();
  // A fresh folder and script for a second program run in the same test.
  void restart();
  std::unique_ptr<new_game_folder> folder;
};

// Script steps from the title picture to the new game's start-kind page.
void script_to_start_kind();
// The steps after the salary: the hint page, then the news screen's top bar.
void script_hint_to_news();

// The world and files of a finished new game: runner counts, names, spurt and
// tenacity, fame and coaching power from the start tables, facilities and
// budgets, seeds and divisions, the record resets, the date and screen, the
// emptied history and the first chronicle lines.
void expect_new_game_world(const new_game_folder& folder, bool thorny);
