// Results of a university relay after the rows: the steps of the race close in
// their order, called by the race routine.
#pragma once

#include "univ_ekiden/relay.h"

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
void relay_close_rank_transition(const univ_relay_desc& d);
void relay_close_best_time_ranks(const univ_relay_desc& d);

// Sort of n ids by key, stable: equal keys keep ascending id.
void relay_rank_ids(int n, const double* keys, int32_t* ids_out, double* keys_out);

// ---- shared by every university race's logs ---------------------------------------------
// Fame grows in 64 bits and is held at the ceiling after every addition: a
// fame near the top plus a large prize must not wrap around.
void add_fame(int32_t& meisei, int32_t points);
// A chronicle line of the current date.
nenpyou_line make_line(int32_t tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Names of the turn's weather and wind ("" outside their tables).
const char* weather_name();
const char* wind_name();
// A cleared page with the message at (100, 100); after a key the program ends (game_mode 1).
void message_and_quit(const char* text);
// Makes data/kako/<stem> (stem may be nullptr), data/kako and data/tenki; on
// failure the message and the end of the program (false).
bool race_folders_or_quit(const char* stem);
// One message pump; false and game_mode 1 when the window went away.
bool pump_or_quit();
// Waits, pumping, until the key is up; false and game_mode -1 when the window went away.
bool wait_key_release(int code);
// The progress page after a runner's log lines, `written` runners before him:
// presented every 100 runners; on the holiday a held Escape ends it
// (game_screen 3). False (game_mode 1) when the window went away.
bool runner_log_progress(int written);
