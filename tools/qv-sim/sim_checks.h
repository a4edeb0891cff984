// The invariants a simulated world keeps after every school year. Each check
// returns "" when everything holds, else one line naming the first broken
// invariant (what, which record or file, the value found).
#pragma once

#include <string>
#include <vector>

#include "sim_files.h"

// The world tables in memory: calendar and player ids, team sizes by grade,
// grades and ids in range, names valid CP932, no NaN, infinite or negative
// time, fame within its ceiling.
std::string sim_check_world();

// The files of the game folder (as listed by sim_list_files): every log and
// chronicle file a whole number of 113-byte lines, the weather log and the
// graduates archive whole records; with `expect_save`, the five save files
// present at their exact sizes and no temporary save left behind.
std::string sim_check_files(const std::vector<sim_file>& files, bool expect_save);
