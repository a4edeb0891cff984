/*
 * Builds a repeatable high-school world for the relay tests from a seed. Every school, runner,
 * prefecture and district table is zeroed and refilled from the test's own generator, so the
 * game's random source stays untouched. Schools go to prefectures by a fixed id split and runners
 * to schools by id, 15 to a school, and the player's school is picked last from the finished
 * school table. first_school_of and second_runner_on_first_stage read the tables this fills, so
 * they only make sense after build_koukou_world; the second also expects the computer's entry to
 * have been made.
 */
#include "koukou_test_util.h"

#include <cstdio>
#include <cstring>

#include "frame/settings.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "world/world.h"

namespace {

using rng = qvtest::split_rng;
const auto& FAMILY = qvtest::FAMILY_NAMES;
const auto& GIVEN = qvtest::GIVEN_NAMES;

// Maps a school id to its prefecture: ids 0–178 go to BIG_PREF, 179–193 to SMALL_PREF, and the
// rest go round-robin over the 45 others, skipping 0 and 15. For example, s = 207 gives i = 13 and
// prefecture 14, while s = 208 gives i = 14, which would land on 15 and so becomes 16; i = 44
// gives 46.
int pref_of_school(int s) {
  if (s < 179) return BIG_PREF;
  if (s < 194) return SMALL_PREF;
  // the other 45 prefectures share the remaining 1547 schools
  const int i = (s - 194) % 45;
  return i + 1 >= SMALL_PREF ? i + 2 : i + 1;
}

}  // namespace

// Scans in id order, so it returns the lowest school id of the prefecture, or -1 when no school
// has it. With build_koukou_world's split, SMALL_PREF starts at 179.
int first_school_of(int todoufuken) {
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    if (koukou_table[s].todoufuken_id == todoufuken) return s;
  return -1;
}

// Puts the first runner of the school, by slot, that has no stage in relay d onto stage 0; if
// every runner already has a stage, nothing changes. Call it after the computer's entry, so that
// stage 0 already has its runner and ends up with two.
void second_runner_on_first_stage(const koukou_relay_desc& d, int school) {
  for (int j = 0; j < 15; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[school * 15 + j];
    if (koukou_entry(r, d.krelay) == NOT_RUN) {
      koukou_set_entry(r, d.krelay, 0);
      return;
    }
  }
}

void build_koukou_world(uint64_t seed) {
  // The generator is seeded from seed alone, so one seed always gives the same world.
  rng g{seed * 6151 + 29};
  // Zeroing first means that every field not set below is 0, whatever the seed.
  std::memset(senshu_koukou_table, 0, sizeof senshu_koukou_table);
  std::memset(koukou_table, 0, sizeof koukou_table);
  std::memset(todoufuken_table, 0, sizeof todoufuken_table);
  std::memset(tiku_table, 0, sizeof tiku_table);
  rekidai_reset();
  game_year = 3;
  game_month = 10;
  game_day = 25;
  weather_class = g.range(0, 4);
  wind_class = g.range(0, 4);
  game_flags[GF_NO_KOUKOU_COACHING] = 0;
  vacation_active = 0;
  game_mode = MODE_RUNNING;
  event_computed = 0;
  entry_screen_open = 0;
  chronology_all_runners = 0;
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_computed[p] = 0;
  for (int t = 0; t < TIKU_COUNT; ++t) tikutaikai_computed[t] = 0;
  bl_settei[BL_CONDITION_A] = bl_settei[BL_CONDITION_B] = bl_settei[BL_FATIGUE_A] = bl_settei[BL_FATIGUE_B] = 1;
  muri_group_factor = 8 * 0.1;
  muri_front_factor = 14 * 0.1;

  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    area_rec& a = todoufuken_table[p];
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", FAMILY[p % 10], p);
    copy_name(a.name, name);
    a.tiku_id = p % TIKU_COUNT;
    for (int k = 0; k < 3; ++k) {
      a.track_records[k].time = 59940.0;
      a.course_records_time[k] = NO_RACE_TIME;
      for (int s = 0; s < MAX_STAGES; ++s) a.stage_records[k].time[s] = NO_BEST_TIME;
    }
  }
  for (int t = 0; t < TIKU_COUNT; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "地区%d", t);
    copy_name(tiku_table[t].name, name);
    for (int k = 0; k < 3; ++k) tiku_table[t].track_records[k].time = 59940.0;
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    koukou_rec& k = koukou_table[s];
    k.todoufuken_id = pref_of_school(s);
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", FAMILY[s % 10], s);
    copy_name(k.name, name);
    k.meisei = g.range(0, 5000);
    k.target_place = g.range(0, 10);
    for (int r = 0; r < 3; ++r) k.team_records[r].time = 59940.0;
    for (int r = 0; r < KRELAY_KINDS; ++r) {
      for (int e = 0; e < HISTORY_EDITIONS; ++e) {
        k.race_place_history[r].place[e] = NOT_RUN;
        k.race_place_history[r].total[e] = NO_RACE_TIME_F;
      }
      k.ekiden_totals[r].best_place = 98;
      k.best_totals[r] = NO_RACE_TIME;
      for (int st = 0; st < MAX_STAGES; ++st) k.stage_records[r].time[st] = NO_BEST_TIME;
    }
  }
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    senshu_koukou_rec& r = senshu_koukou_table[i];
    r.self_id = i;
    r.koukou_id = i / 15;
    r.grade = 1 + i % 3;
    char name[32];
    std::snprintf(name, sizeof name, "%s%s", FAMILY[g.range(0, 9)], GIVEN[g.range(0, 9)]);
    copy_name(r.name, name);
    r.curve_a = g.real(2.0e-6, 2.5e-6);
    r.curve_b = g.real(0.160, 0.168);
    int32_t* traits[] = {&r.temper, &r.charisma, &r.wind_res, &r.heat_res, &r.cold_res,
                         &r.uphill, &r.downhill, &r.solo, &r.stability, &r.recovery};
    for (int32_t* t : traits) *t = g.range(1, 99);
    r.fatigue = g.range(0, 60);
    r.condition = g.range(60, 100);
    r.injured = g.range(0, 29) == 0 ? 1 : 0;
    r.limit_breaks = g.range(0, 5);
    r.best_5000 = 840 + g.range(0, 120);
    r.best_1500 = 230 + g.range(0, 40);
    r.best_10000 = g.range(0, 3) == 0 ? 59940.0 : 1750 + g.range(0, 200);  // 59940: never run
    r.speed_rank = g.range(0, 5);
    r.stamina_rank = g.range(0, 5);
    for (int k = 0; k < KRELAY_KINDS; ++k) {
      koukou_relay_history h = koukou_history(r, k);
      for (int y = 0; y < 3; ++y) {
        h.place[y] = NOT_RUN;
        h.time[y] = NO_RACE_TIME_F;
        h.stage[y] = NOT_RUN;
      }
      // earlier years' relay stages feed the experience term
      for (int y = 0; y + 1 < r.grade; ++y)
        if (g.range(0, 2) == 0) h.stage[y] = g.range(0, 6);
    }
  }
  // This must come after the school loop, since first_school_of reads the prefecture ids that loop
  // writes.
  player_koukou = first_school_of(SMALL_PREF);
}
