// Helpers of the meet tests: the relay tests' seeded world with the league's
// four divisions, clean records and the meet dates.
#pragma once

#include <cstdint>
#include <string>

#include "relay_test_util.h"
#include "univ_meets/meets.h"

// The seeded world of the relay tests, with divisions u % 4 + 1, no points,
// no team or freshman records, seeds for the November relay on every fifth
// university, funds 100 and the date.
void build_meet_world(uint64_t seed, int month, int day);
// Chronicle lines of a file, one "tag|text" a line (CP932 text).
std::string chronicle_text(const std::string& host_path);
