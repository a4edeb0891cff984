// Helpers of the world tests: a temporary game folder in memory-backed storage,
// a headless kit session, and a world filled with a distinctive byte pattern
// whose index fields still pass the load's checks.
#pragma once

#include <cstdint>
#include <string>

#include "test_support.h"

// An empty scratch game folder, the game root while it lives.
class temp_game_dir : public qvtest::game_dir {
 public:
  temp_game_dir() : game_dir("qv_world") {}
};
using qvtest::file_size;

// Starts the headless kit with `pumps` idle script steps (each pump consumes
// one; when they run out the window counts as closed).
void headless_start(int pumps = 1000);
void headless_stop();

// Fills every saved block of the world with bytes derived from `seed` and the
// block's place, padding included, then gives the fields the load checks
// values in range (and keeps the load repairs from firing).
void fill_world_pattern(uint64_t seed);
// Overwrites every restored block with another pattern (no range care).
void scramble_world(uint64_t seed);

bool files_equal(const std::string& a, const std::string& b);
