// The game's own version history, written to "data/henkourireki.dat" at every
// start (113-byte records: kind 0 heading / -1 continuation / -2 blank, major,
// minor, 101 bytes of text) and shown by change_history_view.
#pragma once

#include <cstdint>
#include <vector>

#include "world/records.h"

constexpr const char* HENKOURIREKI_DAT = "data/henkourireki.dat";

// One version's entry: its items (one change each) in order; an item starts a
// new line and runs over as many 100-byte lines as it needs.
struct change_history_entry {
  int32_t major, minor;
  std::vector<const char*> items;  // CP932
};
// Newest first.
const std::vector<change_history_entry>& change_history_entries();
// The records of the file, in order.
std::vector<nenpyou_line> change_history_records();
// Rewrites the file; false when it cannot be written (start-up goes on).
bool write_change_history();
