// The invariants a simulated world keeps after every school year. Each check
// returns "" when everything holds, else one line naming the first broken
// invariant (what, which record or file, the value found).
#pragma once

#include <string>
#include <vector>

#include "sim_files.h"
#include "world/records.h"

// One high-school runner slot as a yearly check saw it: who held it and his
// 1500, 5000 and 10000 m bests.
struct sim_koukou_best {
  int32_t koukou_id = -1, grade = 0;
  char name[NAME_LEN] = {};
  double best[3] = {};
};
using sim_koukou_bests = std::vector<sim_koukou_best>;

// The world tables in memory: calendar and player ids, team sizes by grade,
// grades and ids in range, names valid CP932, no NaN, infinite or negative
// time, fame within its ceiling.
std::string sim_check_world();

// The files of the game folder (as listed by sim_list_files): every log and
// chronicle file a whole number of 113-byte lines, the weather log and the
// graduates archive whole records; with `expect_save`, the five save files
// present at their exact sizes and no temporary save left behind.
std::string sim_check_files(const std::vector<sim_file>& files, bool expect_save);

// The world, then the folder's files: the first broken invariant of either.
std::string sim_check_world_and_files(const std::vector<sim_file>& files, bool expect_save);

// A runner's bests never get worse: every slot that still holds the runner of
// `last` (same school and name, same year or one year on) has no best slower
// than it was; a slot refilled by a new entrant is not compared. `last` is
// then replaced by the present runners (an empty `last` only records them).
std::string sim_check_koukou_bests(sim_koukou_bests& last);
