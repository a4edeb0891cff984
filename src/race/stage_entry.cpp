// The stage entries of a university runner at his current school year.
#include "race/race.h"

namespace {
// Grades 1 to 4 select cells 0 to 3 of each per-year history array, and any other grade has no
// cell.
bool grade_ok(const senshu_univ_rec& r) { return r.grade >= 1 && r.grade <= 4; }
}  // namespace

// Reads the current year's entry for race kind, and an out-of-range grade reads as NOT_RUN.
int32_t relay_entry(const senshu_univ_rec& r, int kind) {
  if (!grade_ok(r)) return NOT_RUN;
  return r.race_history[kind].stage_or_entry[r.grade - 1];
}

void relay_set_entry(senshu_univ_rec& r, int kind, int32_t stage) {
  if (!grade_ok(r)) return;
  r.race_history[kind].stage_or_entry[r.grade - 1] = stage;
}

// Returns null when the grade has no cell, so callers must check before writing.
double* relay_time_slot(senshu_univ_rec& r, int kind) {
  return grade_ok(r) ? &r.race_history[kind].time[r.grade - 1] : nullptr;
}

int32_t* relay_place_slot(senshu_univ_rec& r, int kind) {
  return grade_ok(r) ? &r.race_history[kind].place[r.grade - 1] : nullptr;
}
