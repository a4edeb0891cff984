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

// Sort of n ids (at most 26115) by key, stable: equal keys keep ascending id.
void relay_rank_ids(int n, const double* keys, int32_t* ids_out, double* keys_out);

// ---- shared with the high-school relays ------------------------------------------------------
// Adds fame points, clamped to the fame ceiling.
void add_fame(int32_t& meisei, int32_t points);
// A chronicle line of the current date (text cut to 100 bytes).
nenpyou_line relay_line(int32_t tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Names of the turn's weather and wind ("" outside 0..4).
const char* relay_weather_name();
const char* relay_wind_name();
// On the holiday, a held Escape ends it after a page; screen_after >= 0 is the
// screen to show next.
void relay_holiday_escape(int32_t screen_after);
// True when a progress page may be presented: at most one every 100 ms of kit
// time (a page waits for the display's refresh).
bool relay_present_due();
// The four lines of one runner's log (a rule, the result text, the rule, blank;
// the rule is 43 "★" unless given)
// appended to path, then the progress page of the log step (for every
// hundredth runner: presented when due, messages pumped); false when the
// window went away (game_mode 1).
bool relay_runner_log(const char* path, const char* result, int count, const char* rule = nullptr);
// The plain result page: draw() each pass until "進む(ENTER)＞＞" or Enter.
void relay_result_page(void (*draw)(const void*), const void* ctx);
// A message at (100, 100) until a key; then the program ends (game_mode 1).
void relay_message_and_quit(const char* text);
// A time into one stage of an all-time top ten (ten entries, best first): it
// goes before the first strictly slower entry, the later ones move down and
// entry 9 drops. The place taken, or 10 when it is not among the ten.
int relay_top10_insert(int32_t* time, int32_t* year, char (*runner)[NAME_LEN], char (*team)[NAME_LEN], int32_t* grade,
                       int32_t t, int32_t runner_grade, const char* runner_name, const char* team_name);
