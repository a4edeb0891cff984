// The turn processor: one call carries the game from one turn to the next,
// or stops early when an event of the date waits for the player.
#pragma once

#include <cstdint>

// game_main_root calls it once each time it finds game_mode at 55.
void process_turn();

// The routines the turn calls, by name. They start as the real routines
// (event_routines.h, save_game); tests put recorders in their place and call
// season_routines_reset() afterwards.
struct season_routine_table {
  void (*univ_5000m_entry)();
  void (*univ_5000m_race)();
  void (*univ_10000m_entry)();
  void (*univ_10000m_race)();
  void (*univ_half_entry)();
  void (*univ_half_race)();
  void (*yosen11_entry)();
  void (*yosen11_prediction)();
  void (*yosen11_race)();
  void (*yosen01_entry)();
  void (*yosen01_prediction)();
  void (*yosen01_race)();
  void (*half03_entry)();
  void (*half03_race)();
  void (*ekiden10_entry)();
  void (*ekiden10_prediction)();
  void (*ekiden10_race)();
  void (*ekiden11_entry)();
  void (*ekiden11_prediction)();
  void (*ekiden11_race)();
  void (*ekiden01_entry)();
  void (*ekiden_ai_prediction)();
  void (*ekiden01_race)();
  void (*koukou_1500m_entry)();
  void (*koukou_1500m_race)();
  void (*koukou_5000m_entry)();
  void (*koukou_5000m_race)();
  void (*koukou_10000m_entry)();
  void (*koukou_10000m_race)();
  void (*yosenkoukou_entry)();
  void (*yosenkoukou_race)(int);
  void (*tikutaikai_entry)();
  void (*tikutaikai_race)(int);
  void (*ekidenkoukou_entry)();
  void (*ekidenkoukou_race)();
  void (*ekidenima_entry)();
  void (*ekidenima_race)();
  void (*summer_camp)();
  void (*year_end_finances)();
  void (*school_year_turnover)();
  bool (*save_game)();
};
extern season_routine_table season_routines;
void season_routines_reset();

// ---- pieces of the turn, exposed for tests and tools ----------------------------

// The events of a date in calendar order: up to two, each described by a
// short name ("univ_half", "summer_camp", "yosenkoukou", ...). Returns the count.
int season_events_of_date(int month, int day, const char* (&names)[2]);

// Step 4: the computer training targets of the current date.
void computer_training_targets();
// The camp growth of 5 August, after summer_camp.
void camp_growth();
// Steps 5 to 7: growth of every runner, theoretical times and classes. Stops
// early (false) when a growth message found the window gone.
bool season_growth_turn();
// Step 16: every fame above the ceiling (meisei_ceiling) comes down to it.
void fame_clamp();
