// A headless kit, a temporary game folder and a fresh world for the turn
// tests; the calendar's routines replaced by recorders that keep their
// contracts (entry: set-up once, race: computed once).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "season_world.h"

// What the recorders saw, in order: "name" or "name(open)" for an entry
// routine called again with its set-up kept, "name:k" for an area race.
extern std::vector<std::string> turn_calls;
// Extra behaviour of a recorder, by the name it records (without "(open)").
extern std::map<std::string, std::function<void()>> turn_actions;
void install_turn_recorders();

class SeasonTurn : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void set_date(int year, int month, int day);
  // Runs process_turn with game_mode 55 (with an idle script when none is queued).
  void turn();
  // Drops the queued script (scripted steps follow, then idle()).
  void restart_script();
  // Keeps the window open after the steps queued so far.
  void idle();
  // A new script: a few idle pumps, a key press, then idle.
  void press_a_key_soon();
  std::string read(const char* relative) const { return read_file(folder->file(relative)); }
  bool exists(const char* relative) const;
  std::unique_ptr<season_temp_folder> folder;
};
