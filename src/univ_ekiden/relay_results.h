// Results of a university relay after the rows: the steps of the race close in
// their order, called by the race routine.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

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
void relay_close_rank_transition(const univ_relay_desc& d);
void relay_close_best_time_ranks(const univ_relay_desc& d);

// Sort of n ids (at most 26115) by key, stable: equal keys keep ascending id.
void relay_rank_ids(int n, const double* keys, int32_t* ids_out, double* keys_out);

// ---- shared by the university and high-school races ----------------------------------------
// Fame grows in 64 bits and is held at the ceiling after every addition: a
// fame near the top plus a large prize must not wrap around.
void add_fame(int32_t& meisei, int32_t points);
// A chronicle line of the current date (text cut to 100 bytes).
nenpyou_line relay_line(int32_t tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Names of the turn's weather and wind ("" outside 0..4).
const char* relay_weather_name();
const char* relay_wind_name();
// On the holiday, a held Escape ends it after a page; screen_after >= 0 is the
// screen to show next.
void relay_holiday_escape(int32_t screen_after);
// A race that cannot be run this time: a cleared page with the message at
// (100, 100) and a key; the caller returns without writing anything and the
// season goes on without this edition. game_mode 1 only when the window went
// away on the message.
void relay_message_and_skip(const char* text);
// Makes data/kako/<stem> (stem may be nullptr), data/kako and data/tenki; on
// failure the message of relay_message_and_skip (false: skip the race).
bool race_folders_or_skip(const char* stem);
// One message pump; false and game_mode 1 when the window went away.
bool pump_or_quit();
// Waits, pumping, until the key is up; false and game_mode -1 when the window went away.
bool wait_key_release(int code);
// True when a progress page may be presented: at most one every 100 ms of kit
// time (a page waits for the display's refresh).
bool relay_present_due();
// A progress page: the text at (300, 200) and, on the holiday, its end month
// and today's month; presented, then one message pump (false, game_mode 1:
// the window went away).
bool relay_progress_page(const char* text);
// The four lines of one runner's log (a rule, the result text, the rule, blank;
// the rule is 43 "★" unless given) appended to path, then the progress page of
// the log step (for every hundredth runner: presented when due, messages
// pumped; on the holiday a held Escape ends it, back on the news); false when
// the window went away (game_mode 1).
bool relay_runner_log(const char* path, const char* result, int count, const char* rule = nullptr);
// The chronicle blocks of a race: the player's team's block (player in
// 0..count-1) into the coach career log, then every team's block into its
// chronicle (path_fmt with the team's number), one message pump after each;
// false (game_mode 1) when the window went away.
bool relay_chronicle_blocks(int player, int count, const char* path_fmt,
                            const std::function<void(int, std::vector<nenpyou_line>&)>& block);
// The plain result page: draw() each pass until "進む(ENTER)＞＞" or Enter.
void relay_result_page(void (*draw)(const void*), const void* ctx);
// A time into an all-time top ten (ten entries, best first): it goes before
// the first strictly slower entry, the later ones move down and entry 9 drops;
// the entry is dated today (month and day only where the list keeps them:
// non-null). The place taken, or 10 when it is not among the ten.
template <class Time>
int relay_top10_insert(Time* time, int32_t* year, int32_t* month, int32_t* day, char (*runner)[NAME_LEN],
                       char (*team)[NAME_LEN], int32_t* grade, Time t, int32_t runner_grade, const char* runner_name,
                       const char* team_name) {
  int j = 0;
  while (j < 10 && !(time[j] > t)) ++j;
  if (j == 10) return 10;
  for (int m = 9; m > j; --m) {
    time[m] = time[m - 1];
    year[m] = year[m - 1];
    if (month) month[m] = month[m - 1];
    if (day) day[m] = day[m - 1];
    grade[m] = grade[m - 1];
    std::memcpy(runner[m], runner[m - 1], NAME_LEN);
    std::memcpy(team[m], team[m - 1], NAME_LEN);
  }
  time[j] = t;
  year[j] = game_year;
  if (month) month[j] = game_month;
  if (day) day[j] = game_day;
  grade[j] = runner_grade;
  std::memcpy(runner[j], runner_name, NAME_LEN);
  std::memcpy(team[j], team_name, NAME_LEN);
  return j;
}
// The same for a stage's top ten, which keeps the year alone.
inline int relay_top10_insert(int32_t* time, int32_t* year, char (*runner)[NAME_LEN], char (*team)[NAME_LEN],
                              int32_t* grade, int32_t t, int32_t runner_grade, const char* runner_name,
                              const char* team_name) {
  return relay_top10_insert<int32_t>(time, year, nullptr, nullptr, runner, team, grade, t, runner_grade, runner_name,
                                     team_name);
}
// A dated record (time, year, month, day, runner, grade) taken by a time below
// it; true then.
template <class Rec, class Time>
bool relay_record_beat(Rec& rec, Time t, const char* runner_name, int32_t runner_grade) {
  if (!(rec.time > t)) return false;
  rec.time = t;
  rec.year = game_year;
  rec.month = game_month;
  rec.day = game_day;
  std::memcpy(rec.runner, runner_name, NAME_LEN);
  rec.grade = runner_grade;
  return true;
}
