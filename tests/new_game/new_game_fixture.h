// Shared pieces of the new-game tests: a game folder in memory-backed storage
// with the shipped names and start tables, a headless program run, and the
// checks every finished new game must pass.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"

class new_game_folder {
 public:
  new_game_folder();
  ~new_game_folder();
  new_game_folder(const new_game_folder&) = delete;
  new_game_folder& operator=(const new_game_folder&) = delete;
  std::string file(const char* relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

std::string ng_read(const std::string& path);  // "" when missing
void ng_write(const std::string& path, const std::string& bytes);
long long ng_size(const std::string& path);  // -1 when missing

// Line n (0-based) of a shipped CP932 name list, without its line end.
std::string shipped_line(const char* relative, int n);

// Headless program runs from the title in a fresh game folder.
class NewGameRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs game_start and checks that the whole script was used up.
  void run_program();
  std::unique_ptr<new_game_folder> folder;
};

// Script steps from the title picture to the new game's start-kind page.
void script_to_start_kind();

// The world invariants of a finished new game (counts, names, start values).
void expect_new_game_world(const new_game_folder& folder);
