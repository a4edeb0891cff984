/*
 * Lays a small finished race straight into the world tables for live-view tests. make sets the
 * course and the field size, fills race_school_list and race_runner_list from the member first
 * onward, and clears each of those schools' times and its runners' entries in relay d. run then
 * writes one slot's finished race, and leave_out takes a runner off again. Both read the lists
 * that make wrote, so make must come first.
 */
#include "live_fixture.h"

#include <cstdio>
#include <cstring>

#include "world/world.h"

void koukou_live_race::make(int schools, int stages, int rows) {
  race_stage_count = stages;
  std::memset(course_rows, 0, sizeof course_rows);
  std::memset(course_elevation, 0, sizeof course_elevation);
  for (int k = 0; k < stages; ++k) course_rows[k] = rows;
  koukou_field_schools = schools;
  koukou_field_runners = 15 * schools;
  for (int i = 0; i < schools; ++i) {
    const int id = first + i;
    race_school_list[i] = id;
    koukou_rec& t = koukou_table[id];
    char name[32];
    std::snprintf(name, sizeof name, "高校%03d", i);
    copy_name(t.name, name);
    t.race_total = 0.0;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) t.row_times[k][r] = NO_RACE_TIME_F;
    t.race_place_history[d->krelay].place[0] = NOT_RUN;
    t.race_place_history[d->krelay].total[0] = NO_RACE_TIME_F;
    for (int j = 0; j < 15; ++j) {
      const int rid = 15 * id + j;
      race_runner_list[15 * i + j] = rid;
      senshu_koukou_rec& r = senshu_koukou_table[rid];
      r.koukou_id = id;
      r.grade = 1 + j % 2;  // the spring meet takes no third-years
      std::snprintf(name, sizeof name, "選手%d_%d", i, j);
      copy_name(r.name, name);
      koukou_set_entry(r, d->krelay, NOT_RUN);
      // best_1500 rises and best_5000 falls with the slot, so the two rankings run in opposite
      // orders.
      r.best_1500 = 240 + i;
      r.best_5000 = 900 - i;
      r.best_10000 = NO_BEST_TIME_F;
    }
  }
}

senshu_koukou_rec& koukou_live_race::runner(int slot, int stage) {
  return senshu_koukou_table[race_runner_list[15 * slot + stage]];
}

// Stage k is run by the slot's k-th runner. With 2 stages of 3 rows and row_time 10, each runner's
// time is 30 and the school total is 60, and every runner gets final_place.
void koukou_live_race::run(int slot, double row_time, int final_place) {
  koukou_rec& t = koukou_table[race_school_list[slot]];
  double total = 0.0;
  for (int k = 0; k < race_stage_count; ++k) {
    senshu_koukou_rec& r = runner(slot, k);
    koukou_set_entry(r, d->krelay, k);
    for (int row = 0; row < course_rows[k]; ++row) {
      t.row_times[k][row] = row_time;
      r.stage_times[r.grade - 1][row] = row_time;
      total += row_time;
    }
    *koukou_time_slot(r, d->krelay) = course_rows[k] * row_time;
    *koukou_place_slot(r, d->krelay) = final_place;
  }
  t.race_total = total;
  t.race_place_history[d->krelay].place[0] = final_place;
  t.race_place_history[d->krelay].total[0] = total;
}

void koukou_live_race::leave_out(int slot, int stage) { koukou_set_entry(runner(slot, stage), d->krelay, NOT_RUN); }
