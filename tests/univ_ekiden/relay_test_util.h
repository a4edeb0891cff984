// Helpers of the relay tests: a temporary game folder with the shipped course
// and fame files, a headless kit, and a seeded world of universities and runners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "univ_ekiden/relay.h"

// A temporary game folder (under /dev/shm when present) holding copies of the
// shipped course and fame files; it is the game root for its lifetime.
class relay_game_dir {
 public:
  relay_game_dir();
  ~relay_game_dir();
  relay_game_dir(const relay_game_dir&) = delete;
  relay_game_dir& operator=(const relay_game_dir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Starts the headless kit with `pumps` idle script steps and the body fonts.
void relay_kit_start(int pumps = 100000);
void relay_kit_stop();

// Fills the world with 40 universities and their runners from `seed` (its own
// generator; the game's random source is left alone), the relay's
// participants, clean histories and empty all-time records.
void build_relay_world(uint64_t seed);
// Gives every university in the relay its computer stage order (the course must be loaded).
void place_all_entries(const univ_relay_desc& d);

std::vector<char> read_file(const std::string& path);
long long file_size(const std::string& path);
const univ_relay_desc& relay_by_stem(const std::string& stem);
