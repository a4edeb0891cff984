// A hand-made computed high-school relay in the world tables, for the tests of
// the live view's side: n schools in slots 0..n-1 (school ids first..first+n-1,
// fifteen runners each, runner k of a school on stage k), a flat course of
// `stages` stages of `rows` rows, each school's rows at its own pace.
#pragma once

#include "koukou_races/koukou_relay.h"

struct koukou_live_race {
  const koukou_relay_desc* d = &koukou_relay_ekidenima;
  int first = 100;  // school id of slot 0
  // The field and the course, nobody run yet; the world's other schools untouched.
  void make(int schools, int stages, int rows);
  // Slot `slot` runs every row in `row_time` seconds and finishes `final_place`
  // (0-based); its runner of each stage gets his rows, stage time and, as his
  // stage place, the school's final place.
  void run(int slot, double row_time, int final_place);
  // Slot `slot` has nobody on stage k (its runner of k unentered).
  void leave_out(int slot, int stage);
  senshu_koukou_rec& runner(int slot, int stage);
};
