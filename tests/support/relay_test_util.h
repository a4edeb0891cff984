// Helpers of the relay tests: a temporary game folder with the shipped course
// and fame files, a headless kit, and a seeded world of universities and runners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_kit.h"
#include "test_support.h"
#include "univ_ekiden/relay.h"

// A scratch game folder holding copies of the shipped course and fame files
// and, as a new game leaves them, the relays' empty comparison records; the
// game root while it lives.
class relay_game_dir : public qvtest::game_dir {
 public:
  explicit relay_game_dir(bool comparison_files = true)
      : game_dir("qv_relay", {"data/kukansuu", "data/hyoukousa", "data/meisei"}) {
    if (comparison_files) univ_relay_reset_comparison_files();
  }
};

// Starts the headless kit with `pumps` idle script steps and the body fonts.
inline void relay_kit_start(int pumps = 100000) { qvtest::race_kit_start(pumps, 200000); }
inline void relay_kit_stop() { qvtest::race_kit_stop(); }

// Loads the 40 university figures and the strip's runner image as the
// start-up does (the game folder must hold the shipped figures).
void load_univ_figures();

// Fills the world with 40 universities and their runners from `seed` (its own
// generator; the game's random source is left alone), the relay's
// participants, clean histories and empty all-time records.
void build_relay_world(uint64_t seed);
// Gives every university in the relay its computer stage order (the course must be loaded).
void place_all_entries(const univ_relay_desc& d);

// Script steps: waits for the live view of the race, then ends the event
// (Enter held over a few passes, then Enter at the question).
void script_end_event();

std::vector<char> read_file(const std::string& path);
using qvtest::file_size;
const univ_relay_desc& relay_by_stem(const std::string& stem);
