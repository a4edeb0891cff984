// What the high-school view benchmarks set up alike, after the seeded world
// and the game folder of the high-school relay tests (included before this).
#pragma once

#include <cstdint>

#include "frame/frame.h"
#include "kit/kit_3d.h"
#include "koukou_races/koukou_relay.h"
#include "world/world.h"

// A runner figure for every school slot of the view.
inline void koukou_bench_runner_figures() {
  camera_clip(50.0f, 10000.0f);
  for (int i = 0; i < RACE_KOUKOU_SLOTS; ++i) {
    koukou_runner_model[i] = model_load("mmd/test00.pmx");
    model_rotate_xyz(koukou_runner_model[i], make_vec(0.0f, -3.14159265f / 2, 0.0f));
    koukou_runner_anim[i] = model_anim_attach(koukou_runner_model[i], 0, -1, 0);
    koukou_runner_anim_length[i] = model_anim_length(koukou_runner_model[i], koukou_runner_anim[i]);
  }
}

// The seeded world of 42 in a folder with the comparison files a new game
// writes, its 47 prefectural qualifiers run on the holiday with the draws of
// `seed`, and the date set to the spring meet (15 March) with its entry not
// yet open.
inline void koukou_bench_qualifiers_run(uint32_t seed) {
  koukou_relay_reset_comparison_files();
  build_koukou_world(42);
  vacation_active = 1;
  game_mode = MODE_RUNNING;
  rand_seed(seed);
  yosenkoukou_entry();
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
  game_month = 3;
  game_day = 15;
  entry_screen_open = 0;
}
