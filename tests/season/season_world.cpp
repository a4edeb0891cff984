/*
 * Builds a repeatable test world and the scratch folder the turn writes into. season_world_build
 * seeds the random generator, resets the settings and fills the constant tables. It then names and
 * initialises every university, high school and runner by index, and finally sets the calendar and
 * per-turn flags to the first turn of year 1. Seeding comes first and each table is filled in
 * index order, so any draws made along the way follow from the seed alone. SameSeedSameFiles
 * relies on this.
 */
#include "season_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "season/runner_creation.h"
#include "season/season_settings.h"
#include "world/world.h"

namespace fs = std::filesystem;

// Resets each setting a test may change, plus the shared training-together flags. TearDown calls
// this too, so one test's settings do not carry into the next.
void season_settings_defaults() {
  kega_threshold = 50;
  kega_range = 500;
  kega_kaifuku = 6;
  chronology_all_runners = 0;
  tokkun_kouka = 0;
  kari_jougen = 0;
  genkai_chokumen_sisuu = 33;
  settei_set_defaults(SETTEI_SEICHOU);
  new_game_setup = 0;
  train_together_active = 0;
  train_together_grew = 0;
}

void season_world_build(uint32_t seed) {
  // Seeding before any other step makes every later draw in this build depend only on seed.
  rand_seed(seed);
  season_settings_defaults();
  fill_world_constant_tables();
  std::memset(game_flags, 0, sizeof game_flags);
  game_flags[GF_NEW_FORMULA_FLAG] = 1;
  std::memset(facility_table, 0, sizeof facility_table);
  char name[32];
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    // Only the bytes before race_place_history are cleared, so the history block at the end of the
    // record is left untouched.
    std::memset(&t, 0, offsetof(univ_rec, race_place_history));
    // Two-digit names by index: u = 7 gives "東西07". The turn's logs later show university 0 as
    // "東西00大学".
    std::snprintf(name, sizeof name, "東西%02d", u);
    copy_name(t.name, name);
    // Values grow with the index, so teams are distinguishable: u = 3 gets ikuseiryoku 103, meisei
    // 1030 and meishou_bonus 0.
    t.ikuseiryoku = 100 + u;
    t.meishou_bonus = u % 3;
    t.meisei = 1000 + 10 * u;
    t.funds = 500;
  }
  for (int k = 0; k < KOUKOU_COUNT; ++k) {
    koukou_rec& t = koukou_table[k];
    std::memset(&t, 0, offsetof(koukou_rec, race_place_history));
    std::snprintf(name, sizeof name, "南北%04d", k);
    copy_name(t.name, name);
    t.todoufuken_id = k % TODOUFUKEN_COUNT;
    t.ikuseiryoku = 50 + k % 100;
    t.meisei = 100 + k % 500;
  }
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_rec& r = senshu_univ_table[id];
    r.tsuusan_id = id;
    // Runners are dealt round-robin over the universities, so consecutive ids belong to different
    // universities.
    r.univ_id = id % UNIV_COUNT;
    // Grade drops by one every 400 ids: ids 0–399 are grade 4 and 400–799 grade 3.
    r.grade = 4 - id / 400;
    r.camp_flag = 0;
    std::snprintf(name, sizeof name, "走者%04d", id);
    copy_name(r.name, name);
    senshu_univ_init(id);
    // Runs after senshu_univ_init, so it works on the runner just created.
    senshu_univ_theory_update(id);
  }
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    senshu_koukou_rec& r = senshu_koukou_table[id];
    r.koukou_id = id % KOUKOU_COUNT;
    // Grade drops every 8705 ids: 0–8704 are third-years, 8705–17409 second-years, and 17410
    // upward first-years.
    r.grade = 3 - id / 8705;
    // -1 means no university or slot has been allotted yet.
    r.allotted_univ = -1;
    r.allotted_slot = -1;
    std::snprintf(name, sizeof name, "生徒%05d", id);
    copy_name(r.name, name);
    senshu_koukou_init(id);
  }
  // Called once after the loop, so the ranking sees every high-school runner.
  senshu_koukou_rank_update_all();
  // -1 marks an empty slot in both recent lists.
  for (int& v : train_together_recent) v = -1;
  for (int& v : recruit_recent) v = -1;
  game_year = 1;
  game_month = 4;
  game_day = 5;
  weather_class = 1;
  wind_class = 1;
  player_univ = 0;
  player_koukou = 0;
  vacation_active = 0;
  vacation_until_year = 0;
  vacation_until_month = 0;
  event_done_this_turn = 0;
  event_computed = 0;
  entry_screen_open = 0;
  train_together_done = 0;
  recruit_done = 0;
  for (int32_t& v : yosenkoukou_computed) v = 0;
  for (int32_t& v : tikutaikai_computed) v = 0;
  // The world starts in MODE_PROCESS_TURN on the news screen, ready for process_turn.
  game_mode = MODE_PROCESS_TURN;
  game_screen = SCREEN_NEWS;
}

// Creates each folder the turn writes to (weather, archives, save, settings) under the scratch
// game folder before any test runs.
season_temp_folder::season_temp_folder() : game_dir("qv_season") {
  for (const char* dir : {"data/tenki", "data/kako", "save", "settei"}) game_make_dirs(dir);
}
