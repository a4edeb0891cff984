// A small, complete world for the season tests and the turn benchmark: every
// team named, every runner created by the runner-creation routines, the
// settings at their defaults, the date at 5 April of year 1.
#pragma once

#include <cstdint>
#include <string>

#include "test_support.h"

void season_world_build(uint32_t seed);
// The settings and shared flags at their defaults.
void season_settings_defaults();

// A scratch game folder with the folders the turn writes into.
struct season_temp_folder : qvtest::game_dir {
  season_temp_folder();
};

using qvtest::read_file;
