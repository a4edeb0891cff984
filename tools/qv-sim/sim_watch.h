// The watch mode of qv-sim: plays one university relay to its live view and
// records what the view shows at each step of a fixed key script.
#pragma once

#include <cstdio>
#include <string>

#include "sim_run.h"

struct watch_options {
  sim_options sim;     // game folder, seed
  std::string stem;    // ekiden10, ekiden11, ekiden01 or yosen01 (the qualifier)
  int year = 1;        // the game year of the relay (the game starts in April of year 1)
  std::string shots;   // folder for the PNGs (made when missing)
  // New-Year relay only, the player coaching his university: --orders places
  // his runners by their stage cells and gives the call, orders and start
  // dash; --ai leaves the placement to the AI and opens the forecast
  bool orders = false;
  bool ai = false;
  // a university relay not coached: the time analysis (B) at view time 0 and
  // after the finish, with its graphs and legend, then the rank graph (G)
  bool analysis = false;
  // after the event end: 前回大会, the relay's previous edition, VTR再生, the key
  // script again in the replay (steps replay_*, with analysis its B and G too),
  // Enter; VTR再生 (replay_reopened), Enter, " 戻る "; the edition and VTR再生
  // again (replay_fresh), Enter, " 戻る "
  bool replay = false;
};

// A new game with the MENU's 大学の監督を at しない (する with orders or ai), the holiday to the relay's
// month, 進む until the live view, then the key script: per step one PNG
// (DIR/NN_name.png) and one JSON line of the page's texts (UTF-8, x, y) on
// `out`; then the event end and the quit. Returns 0, or 2 when the view was
// not reached or the script got stuck.
int sim_watch(const watch_options& options, FILE* out);

// The start every watched or reviewed run shares: a new game through the MENU
// with the duties off (and the university not coached unless asked), then the
// holiday armed for `years` years to `month`.
void sim_watch_start(const sim_options& sim, bool coach_university, int years, int month);
