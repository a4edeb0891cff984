/*
 * Builds a seeded world of universities and runners in the game's global tables and scripts the
 * headless kit for the relay tests. build_relay_world fills the tables from its own generator;
 * place_all_entries then sets every participant's stage order for one relay, and script_end_event
 * queues the key steps that close a running event. relay_by_stem picks a relay description from a
 * file stem.
 */
#include "relay_test_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kit/gamefs.h"
#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_tools/stage_net.h"
#include "world/world.h"

namespace fs = std::filesystem;

void load_univ_figures() {
  hito_image = load_image("gazou/hito.png", 0);
  camera_clip(50.0f, 10000.0f);
  for (int i = 0; i < 40; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "mmd/test%02d.pmx", i);
    univ_runner_model[i] = model_load(path);
    model_rotate_xyz(univ_runner_model[i], make_vec(0.0f, -3.14159265f / 2, 0.0f));
    // The length is read from the animation just attached, so each entry matches its own model's
    // animation index.
    univ_runner_anim[i] = model_anim_attach(univ_runner_model[i], 0, -1, 0);
    univ_runner_anim_length[i] = model_anim_length(univ_runner_model[i], univ_runner_anim[i]);
  }
}

namespace {

using rng = qvtest::split_rng;
const auto& FAMILY = qvtest::FAMILY_NAMES;
const auto& GIVEN = qvtest::GIVEN_NAMES;

}  // namespace

void build_relay_world(uint64_t seed) {
  // The seed is spread before use: seed 0 starts the generator at 17, seed 1 at 7936.
  rng g{seed * 7919 + 17};
  std::memset(senshu_univ_table, 0, sizeof senshu_univ_table);
  std::memset(univ_table, 0, sizeof univ_table);
  std::memset(tokkun_type, 0, sizeof tokkun_type);
  rekidai_reset();
  game_year = 3;
  game_month = 1;
  game_day = 5;
  weather_class = g.range(0, 4);
  wind_class = g.range(0, 4);
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  game_flags[GF_NO_UNIV_COACHING] = 0;
  vacation_active = 0;
  event_computed = 0;
  entry_screen_open = 0;
  player_univ = 3;
  // the settings at their defaults, whatever the frame's start-up would read
  bl_settei[BL_CONDITION_A] = bl_settei[BL_CONDITION_B] = bl_settei[BL_FATIGUE_A] = bl_settei[BL_FATIGUE_B] = 1;
  // Computed in floating point, so these hold about 0.8 and 1.4.
  muri_group_factor = 8 * 0.1;
  muri_front_factor = 14 * 0.1;
  souryoku_hyoji = 1;
  ai_kakuritu01 = 20;
  init_stage_time_predictor_weights();  // as start-up fills them

  // participants: a shuffled order of the 40, the first 10 / 15 / 20 run
  int order[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) order[u] = u;
  // Swaps each place from the back with one drawn from the places up to it, so order stays a
  // permutation of all universities.
  for (int u = UNIV_COUNT - 1; u > 0; --u) std::swap(order[u], order[g.range(0, u)]);
  // the player's university runs every relay
  for (int u = 10; u < UNIV_COUNT; ++u)
    if (order[u] == player_univ) std::swap(order[u], order[0]);
  // Shuffled position p sets the flags: positions 0 to 9 enter all three relays, 10 to 14 ekiden11
  // and ekiden01, 15 to 19 only ekiden01; the player's university, moved to position 0 if it fell
  // at 10 or later, enters all three.
  for (int p = 0; p < UNIV_COUNT; ++p) {
    univ_rec& t = univ_table[order[p]];
    t.in_ekiden10 = p < 10;
    t.in_ekiden11 = p < 15;
    t.in_ekiden01 = p < 20;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    char name[32];
    // The family name repeats every ten universities and the suffix changes every ten, so
    // university 23 gets FAMILY[3] with the third suffix.
    std::snprintf(name, sizeof name, "%s%s", FAMILY[u % 10], u < 10 ? "学院" : u < 20 ? "工業" : u < 30 ? "国際" : "経済");
    copy_name(t.name, name);
    t.target_place = g.range(0, 14);
    t.meisei = g.range(0, 5000);
    for (int k = 0; k < UNIV_PLACE_HISTORY_KINDS; ++k)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) {
        t.race_place_history[k].place[e] = NOT_RUN;
        t.race_place_history[k].total[e] = NO_RACE_TIME_F;
      }
    for (int k = 0; k < UNIV_RELAYS; ++k) {
      t.ekiden_totals[k].best_place = 98;
      t.best_totals[k] = NO_RACE_TIME;
      for (int s = 0; s < MAX_STAGES; ++s) {
        t.stage_records[k].time[s] = NO_BEST_TIME;
        t.freshman_stage_records[k].time[s] = NO_BEST_TIME;
      }
    }
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    r.tsuusan_id = i;
    r.univ_id = i / SENSHU_PER_UNIV;
    const int slot = i % SENSHU_PER_UNIV;
    // Slots 38 and up get grade 0; the others cycle through grades 1 to 4, so slot 5 gets 1 + 5 %
    // 4 = 2.
    r.grade = slot >= 38 ? 0 : 1 + slot % 4;  // two free slots per university
    char name[32];
    std::snprintf(name, sizeof name, "%s%s", FAMILY[g.range(0, 9)], GIVEN[g.range(0, 9)]);
    copy_name(r.name, name);
    r.curve_b = g.real(0.150, 0.166);
    r.curve_a = g.real(4.0e-7, 9.0e-7);
    r.training_target = g.range(0, 2) == 0 ? 1500 : 1565;
    // The traits are drawn in this fixed order; moving a draw changes every value drawn after it
    // for the same seed.
    int32_t* traits[] = {&r.temper, &r.charisma, &r.wind_res, &r.heat_res, &r.cold_res, &r.uphill,
                         &r.downhill, &r.solo, &r.tenacity, &r.spurt, &r.stability, &r.recovery};
    for (int32_t* t : traits) *t = g.range(1, 99);
    r.fatigue = g.range(0, 60);
    r.condition = g.range(60, 100);
    r.injured = g.range(0, 29) == 0 ? 1 : 0;
    r.limit_breaks = g.range(0, 5);
    r.best_5000 = 800 + g.range(0, 120);
    r.best_10000 = 1680 + g.range(0, 200);
    r.best_half = 3700 + g.range(0, 400);
    r.latest_5000 = r.best_5000 + g.range(0, 30);
    r.latest_10000 = r.best_10000 + g.range(0, 60);
    r.latest_half = r.best_half + g.range(0, 90);
    r.speed_rank = g.range(0, 5);
    r.stamina_rank = g.range(0, 5);
    r.theory_times[3] = 220 + g.range(0, 40);
    r.theory_times[4] = 7800 + g.range(0, 900);
    // Every history starts as not run; the loop below then gives stage entries only in the first
    // three kinds and only for years before the grade, so grade 1 gets none and grade 4 up to
    // three.
    for (int k = 0; k < URACE_KINDS; ++k)
      for (int y = 0; y < 4; ++y) {
        r.race_history[k].place[y] = NOT_RUN;
        r.race_history[k].time[y] = NO_RACE_TIME_F;
        r.race_history[k].stage_or_entry[y] = NOT_RUN;
      }
    // earlier years' relay stages feed the experience term
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y + 1 < r.grade; ++y)
        if (g.range(0, 2) == 0) r.race_history[k].stage_or_entry[y] = g.range(0, 5);
  }
}

void place_all_entries(const univ_relay_desc& d) {
  // Every runner's entry for this relay goes back to NOT_RUN first, so nothing from an earlier
  // placement stays.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) relay_set_entry(senshu_univ_table[i], d.kind, NOT_RUN);
  // ekiden01 has its own routine; the other relays place each university whose flag, reached
  // through the member pointer d.flag, equals 1.
  if (d.kind == URACE_EKIDEN01) {
    ekiden01_usual_placement();
  } else {
    for (int u = 0; u < UNIV_COUNT; ++u)
      if (univ_table[u].*d.flag == 1) univ_entry_computer_placement(d, u);
  }
}

void script_end_event() {
  kit_headless::wait_text("イベント終了＞＞");
  kit_headless::key_down(DIK_RETURN);
  kit_headless::wait_pumps(60);
  kit_headless::key_up(DIK_RETURN);
  kit_headless::wait_text("本当にイベントを終了してよろしいですか？");
  kit_headless::key(DIK_RETURN);
}

std::vector<char> read_file(const std::string& path) {
  // A file that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


const univ_relay_desc& relay_by_stem(const std::string& stem) {
  // Any other stem, unknown ones included, gives ekiden01.
  if (stem == "ekiden10") return relay_ekiden10;
  if (stem == "ekiden11") return relay_ekiden11;
  return relay_ekiden01;
}
