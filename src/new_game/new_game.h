// The new game: builds a whole world from the shipped name parts and start
// tables, creates every runner and deals the first-years out by fame-weighted
// lotteries, asks the start kind, runs the pre-season, lets the player choose
// his schools and writes the first chronicle lines.
//
// Every shipped input is read and checked before the world is touched, and
// the old history files are emptied only once the player has made all his
// choices, just before the first chronicle lines: a failure or a closed
// window on the way never costs the old save its history.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/records.h"
#include "world/world_setup.h"

// The MENU's 新規スタート (only while no game is running). Returns at once
// when the player declines; with game_mode 1 after a fatal message or when the
// window is gone; otherwise with game_mode 10 and the news screen selected.
void start_new_game();

// The two choice pages of the easy start (modal loops).
void choose_university();
void choose_university_draw();
void choose_koukou();
void choose_koukou_draw();

// The number prompt of both choice pages on a cleared page (two lines of
// text above it); false when nothing is to be stored (Escape, or the window
// went away: game_mode 1).
bool choice_ask_number(const char* line1, const char* line2, int min, int max, int* value);
// The rename field of both choice pages: a 12-byte field preset to the name;
// Enter stores it (cut at a character boundary), Escape keeps it.
void choice_rename(char (&name)[NAME_LEN], const char* school_kind_note, const char* list_file_note);

// ---- the pieces of the new game (exposed for tests and the benchmark) ----------

// Shipped inputs, read whole before anything is changed: the start tables
// (their ranges in frame/shipped_files.h; the name parts in frame/name_lists.h).
struct new_game_inputs {
  int32_t univ_meisei[UNIV_COUNT];
  int32_t univ_ikuseiryoku[UNIV_COUNT];
  int32_t koukou_meisei[KOUKOU_COUNT];
  int32_t koukou_ikuseiryoku[KOUKOU_COUNT];
  // 1 where the start table gave the team a value (else it keeps its own).
  unsigned char univ_meisei_seen[UNIV_COUNT], univ_ikuseiryoku_seen[UNIV_COUNT];
  unsigned char koukou_meisei_seen[KOUKOU_COUNT], koukou_ikuseiryoku_seen[KOUKOU_COUNT];
};
extern new_game_inputs new_game_input;
// Reads the name parts (into name_parts) and the four start tables into
// new_game_input. On failure returns false and writes the message to show into
// `message` (naming the file); nothing of the world is changed either way.
bool new_game_read_inputs(char* message, size_t message_size);

// The world set-up from the inputs already read: scroll positions and
// lifetime totals, the facility table with every university's facilities and
// budget, runner names, grades, schools and running ids, fame and coaching
// power, and every team, area and all-time record with the seeds.
void new_game_setup_world();
void new_game_facilities();  // the facility table and the universities' budgets
// Starting money of university u from the facility rows it owns.
void new_game_budget(int univ);

// Phases of the runners: each returns false after showing the failed check's
// message (game_mode is then 1).
bool new_game_univ_runners();
bool new_game_koukou_runners();
// The first date, weather and screen state.
void new_game_date_and_state();
// The luxury dormitory for university u (rows 0..2 lost).
void new_game_luxury_dormitory(int univ);
// The thorny start's treatment of the player's university: no facility, the
// small budget, its seeds handed to university 39, division 4.
void new_game_thorny_strip();
// Then its seeds go to university 39, the divisions are set by fame and the
// player's university changes places with the first university of division 4.
void new_game_thorny_seeds_and_division();
// Pre-season growth of every runner with school years behind him; the
// runners of `skip_univ` / `skip_koukou` (or none: -1) get none.
void new_game_univ_preseason(int skip_univ);
void new_game_koukou_preseason(int skip_koukou);
// Empties every history file and the relays' comparison files. Returns the
// number of files that could not be emptied.
int new_game_truncate_history();
// The appointment line, then the first-year lists of the coach career and of
// every chronicle. False when the window went away.
bool new_game_first_lines();
// The shown ids and pages once both schools are chosen.
void new_game_final_state();

// Lowest runner id of the university / school with a grade in range, or -1.
int new_game_first_univ_runner(int univ);
int new_game_first_koukou_runner(int koukou);
