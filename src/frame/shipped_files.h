// The files shipped with the game that a season needs: checked once at
// start-up, so that a missing or damaged one is named before a game is
// started, not found in the middle of a season.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The size and CRC-32 of every shipped file the game only reads, one line
// "crc32 size path" a file (made with the data by tools/gen_data; the game
// never writes it).
constexpr const char* SHIPPED_MANIFEST = "data/manifest.txt";
// The shipped files already named as differing from the manifest, with the
// size and CRC-32 they had then: an edit of the player's is named once.
constexpr const char* SHIPPED_TOLD = "settei/manifest_told.txt";

// The ranges of the new game's start tables' values: fame as the school pages
// let it be typed (up to 100000), coaching power within the scale of the
// shipped tables.
constexpr int32_t START_MEISEI_MAX = 100000;
constexpr int32_t START_IKUSEIRYOKU_MAX = 1000;

// The range of one place's points in a race's fame table (data/meisei/<race>.txt).
// The shipped tables give at most 1000 a place; a value past ten times that
// would let one meet outweigh decades of winning, and is taken for damage.
// The start-up check names such a value, and the race refuses the table (it
// is skipped as with a missing table) until the file is mended.
constexpr int32_t FAME_POINTS_MAX = 10000;

// One line per missing, short or damaged file, and per file that differs
// from the manifest and was not named before as it is now: its path and what
// is wrong (CP932).
std::vector<std::string> shipped_files_check();
// Shows the lines of shipped_files_check in one message and waits for a key;
// nothing when every file is in order. The files that differ from the
// manifest are then kept in SHIPPED_TOLD. False when the window is gone.
bool shipped_files_report();
