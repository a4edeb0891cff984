// What the meets' entry and race routines both ask of a runner and a meet.
#pragma once

#include "univ_meets/meets.h"

namespace univ_meets_detail {

// A runner in one of the four school years, whose per-year fields exist (a
// free slot has grade 0).
inline bool grade_ok(const senshu_univ_rec& r) { return r.grade >= 1 && r.grade <= 4; }
// The qualifier and the road races enter their runners in the race history
// of their kind, not through a meet's entry flag.
inline bool is_qualifier(const univ_meet_desc& m) { return m.flag == nullptr; }

}  // namespace univ_meets_detail
