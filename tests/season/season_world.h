// A small, complete world for the season tests and the turn benchmark: every
// team named, every runner created by the runner-creation routines, the
// settings at their defaults, the date at 5 April of year 1.
#pragma once

#include <cstdint>
#include <string>

void season_world_build(uint32_t seed);
// The settings and shared flags at their defaults.
void season_settings_defaults();

// A game folder in memory-backed storage where there is one, with the folders
// the turn writes into; removed by the destructor.
struct season_temp_folder {
  std::string path;
  season_temp_folder();
  ~season_temp_folder();
  std::string file(const char* relative) const { return path + "/" + relative; }
};

// Whole-file read (empty when missing).
std::string season_read_file(const std::string& host_path);
