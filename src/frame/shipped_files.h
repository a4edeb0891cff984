// The files shipped with the game that a season needs: checked once at
// start-up, so that a missing or damaged one is named before a game is
// started, not found in the middle of a season.
#pragma once

#include <string>
#include <vector>

// One line per missing or short file: its path and what is wrong (CP932).
std::vector<std::string> shipped_files_check();
// Shows the lines of shipped_files_check in one message and waits for a key;
// nothing when every file is in order. False when the window is gone.
bool shipped_files_report();
