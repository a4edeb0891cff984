// Results of a university relay after the rows: the steps of the race close in
// their order, called by the race routine.
#pragma once

#include "race_view/race_view.h"
#include "univ_ekiden/relay.h"
#include "world/game_state.h"

void relay_close_histories_and_order(const univ_relay_desc& d);  // shift, rank, newest place and total
void relay_close_meet_record(const univ_relay_desc& d);
void relay_close_team_records(const univ_relay_desc& d);  // best totals, wins, appearances, best places
void relay_close_fatigue(const univ_relay_desc& d);
void relay_close_seeds(const univ_relay_desc& d);
void relay_close_targets(const univ_relay_desc& d);
// Runner log lines; false when the window went away (game_mode 1).
bool relay_close_runner_logs(const univ_relay_desc& d);
void relay_close_fame(const univ_relay_desc& d, const int32_t* fame_points);
// Relay chronicle, coach career and university chronicles (the passing places
// from the previous-edition file when it was written); false when the window went away.
bool relay_close_chronicles(const univ_relay_desc& d, bool last_dat_written);
// The rank table and the best-time ranks of a relay, from any source by slot
// (the live race at its close, a loaded previous edition for its review).
void relay_close_rank_transition(const relay_view_source& src);
void relay_close_best_time_ranks(const relay_view_source& src);

