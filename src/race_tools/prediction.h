// The pre-race predictions (直前順位予想) of the October and November relays,
// the two qualifiers and the four high-school relays: one page over a member
// descriptor. Every entered runner's time is curve_a d^2 + curve_b d; the
// teams are ranked by their sums and, for the relays, the fastest runner of
// each stage is named.
#pragma once

#include <cstdint>

#include "world/records.h"

struct prediction_member {
  const char* title;            // at (300, 20); %s: the prefecture's or region's name
  int univ_kind;                // URACE_* of a university race; -1 for a high-school relay
  int32_t univ_rec::*flag;      // participation flag of a university race
  int krelay;                   // KRELAY_* of a high-school relay; -1 for a university race
  int area_names;               // 0 none, 1 prefecture, 2 region
  double fixed_distance;        // > 0: every entrant runs this far (a track race, stage 0)
  int scored;                   // > 0: only a team's best `scored` runners count
  int pass_places;              // > 0: the first rows are "通過"
  int pitch;                    // of the team rows
  int max_rows;                 // 0: every participant; else the top rows and the player's school
  int stage_winners;            // 1: the stage winners are listed
  int back;                     // 1: "＜＜戻る" at (0, 0); 0: the note in its place
};

extern const prediction_member prediction_ekiden10;
extern const prediction_member prediction_ekiden11;
extern const prediction_member prediction_yosen11;
extern const prediction_member prediction_yosen01;
extern const prediction_member prediction_yosenkoukou;
extern const prediction_member prediction_tikutaikai;
extern const prediction_member prediction_ekidenkoukou;
extern const prediction_member prediction_ekidenima;

// What one computation leaves, besides the shared ranking scratch: the teams
// ranked (40 university ids, or the race slots of the high-school field) and
// each stage's winner (a runner id, or a position in race_runner_list; -1
// when no runner is entered on the stage).
struct prediction_result {
  int teams;                    // teams ranked
  int participants;             // rows of the order that are printed (before the player's extra row)
  const int32_t* order;         // univ_finish_order or koukou_finish_order
  const double* totals;         // keys in order: univ_team_sort_keys or koukou_team_sort_keys
  int32_t winner[MAX_STAGES];
  int stages;
  int player_slot;              // the player's school in the field; -1 when it is not in it
  int player_place;             // its 0-based place; -1
};

// Ranks the teams of the race that is about to run. `area` is the prefecture
// or region of the high-school relays run per area.
void prediction_compute(const prediction_member& m, int area, prediction_result& out);
// Computes and draws the page (not presented).
void prediction_draw(const prediction_member& m, int area);
// The page: drawn, presented, then its loop. game_mode 10 after "＜＜戻る",
// 1 when the window went away; otherwise unchanged.
void prediction_page(const prediction_member& m, int area);
