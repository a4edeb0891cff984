// One simulated run: the real program, started through game_start with the
// headless kit and driven by scripted input exactly as a player would drive
// it: a new game from the MENU, the holiday armed for the years asked, the
// holiday's end message answered and the program left through the quit page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct sim_options {
  std::string dir;        // the game folder (prepared by the caller); the run works inside it
  uint32_t seed = 1;
  int years = 1;
  bool all_runner_logs = false;  // "全選手記録する" set from the MENU before the new game
  bool thorny = false;           // いばらの道スタート instead of 楽ちんスタート
  int ai_placement = -1;         // 0..100: 正月駅伝区間配置設定 set from the MENU before the holiday
  std::string visit_records;     // when set: the records visit before the quit, its PNGs in this folder
  std::string visit_last_races;  // when set: the university previous editions before the quit, PNGs here
  bool visit_history = false;    // after every year, the player's high-school history pages (sim_history.h)
  bool continue_game = false;    // つづきから始める on the folder's save instead of a new game
  int turns = 0;                 // with continue_game: play this many turns (instead of `years` school years)
  std::string univ_history_shots;  // with visit_history: the university's history pages too, their PNGs here
};

// Runs the program in the current working directory (the game folder).
// With continue_game the run starts with つづきから始める: every message page
// up to the first page of the loaded game (the start-up check, the load's
// messages) is answered and printed as a JSON line {"message": ...}; a
// refused load prints {"loaded":false} and quits (exit 0; no check judges the
// world it never loaded). Then the years or turns asked are played on the
// holiday as in a new game's run.
// Prints one JSON line per simulated school year and a totals line to `out`;
// returns the exit code: 0 when every year ran and every invariant held (the
// world and the folder are checked after every school year and once more
// after the quit, whatever the date), 3 after the first broken invariant
// (named on stderr), 2 when the program ended early or the script cannot go
// on (stderr names the page it stopped on). A holiday stopped on the summer
// camp's date answers its days prompt with the longest camp. A continued game
// saved with an entry open plays that event first: an entry that the event
// refuses as it stands is made as the holiday's entry makes it (the
// computer's order of a relay for the player's team, the computer's team of a
// university qualifier, the usual New-Year placement), the New-Year relay's
// calls, orders and start are left to the runners as on the holiday, and the
// summer camp takes every runner who may go.
int sim_run(const sim_options& options, FILE* out);

// Script pieces shared with the watch mode: the title page and a new game as
// the options ask; from a top-bar screen to the MENU; the quit through the MENU.
void sim_script_start(const sim_options& options);
void sim_script_to_menu();
void sim_script_quit();
