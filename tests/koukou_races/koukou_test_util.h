// Helpers of the high-school relay tests: a game folder with the shipped course
// and fame files, a headless kit, and a seeded world of high schools.
#pragma once

#include <cstdint>
#include <string>

#include "koukou_races/koukou_relay.h"
#include "race_kit.h"
#include "test_support.h"

// A game folder with the shipped course and fame files and, as a new game
// leaves them, every area's empty comparison records.
class koukou_game_dir : public qvtest::game_dir {
 public:
  koukou_game_dir() : game_dir("qv_koukou", {"data/kukansuu", "data/hyoukousa", "data/meisei"}) {
    koukou_relay_reset_comparison_files();
  }
};

// Starts the headless kit with `pumps` idle script steps and the fonts.
inline void koukou_kit_start(int pumps = 100000) { qvtest::race_kit_start(pumps, 400000); }
inline void koukou_kit_stop() { qvtest::race_kit_stop(); }

// The prefectures of the test world: 0 holds 179 schools, 15 holds 15, the
// others share the rest of the 1741; 15 runners a school, five a grade.
constexpr int BIG_PREF = 0;
constexpr int SMALL_PREF = 15;
// Fills the high-school world from `seed` (its own generator; the game's random
// source is left alone): schools, runners, prefectures, empty records. The
// player's school is the first of SMALL_PREF.
void build_koukou_world(uint64_t seed);
// First school id of a prefecture.
int first_school_of(int todoufuken);
// After the computer's entry: a second runner of `school` put on 1区 of relay
// `d`, so that the field check refuses the area's race.
void second_runner_on_first_stage(const koukou_relay_desc& d, int school);
