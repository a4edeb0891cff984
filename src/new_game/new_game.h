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
#include <string>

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


// The school-name search of the school lists: the first school in id order
// whose name holds the text starting at a character boundary; -1 when none.
int koukou_name_search(const char* text);
// The school-name search panel at the bottom of the page, its field starting
// empty or with the last search text. 1: entered (search_text holds it and
// the Enter that ended it was let go); 0: cancelled; -1: the window went away
// (game_mode 1).
int koukou_search_prompt(bool from_last);
// The number prompt of both choice pages on a cleared page (two lines of
// text above it); false when nothing is to be stored (Escape, or the window
// went away: game_mode 1).
bool choice_ask_number(const char* line1, const char* line2, int min, int max, int* value);
// The rename field of both choice pages: a 12-byte field preset to the name;
// Enter stores it (cut at a character boundary), Escape keeps it.
void choice_rename(char (&name)[NAME_LEN], const char* school_kind_note, const char* list_file_note);

// ---- shared with the school-year turnover --------------------------------------
// The high-school entrant lottery's work arrays.
extern int32_t recruit_koukou_meisei[KOUKOU_COUNT];
extern int32_t koukou_allot_count[KOUKOU_COUNT];
extern int32_t koukou_allot_weight[KOUKOU_COUNT];
extern int32_t koukou_entrant_count[KOUKOU_COUNT];
// The last school-name search text of the school lists (12 bytes + NUL).
extern char search_text[NAME_LEN];

// ---- the pieces of the new game (exposed for tests and the benchmark) ----------

// Shipped inputs, read whole before anything is changed.
constexpr int NAME_MAE_RECORDS = 2000;
constexpr int NAME_ATO_RECORDS = 2232;
constexpr int NAME_PART_BYTES = 13;
constexpr const char* NAME_MAE_DAT = "data/name/name_mae.dat";
constexpr const char* NAME_ATO_DAT = "data/name/name_ato.dat";
struct new_game_inputs {
  char mae[NAME_MAE_RECORDS][NAME_PART_BYTES];  // every 13th byte NUL
  char ato[NAME_ATO_RECORDS][NAME_PART_BYTES];
  int32_t univ_meisei[UNIV_COUNT];
  int32_t univ_ikuseiryoku[UNIV_COUNT];
  int32_t koukou_meisei[KOUKOU_COUNT];
  int32_t koukou_ikuseiryoku[KOUKOU_COUNT];
  // 1 where the start table gave the team a value (else it keeps its own).
  unsigned char univ_meisei_seen[UNIV_COUNT], univ_ikuseiryoku_seen[UNIV_COUNT];
  unsigned char koukou_meisei_seen[KOUKOU_COUNT], koukou_ikuseiryoku_seen[KOUKOU_COUNT];
};
extern new_game_inputs new_game_input;
// The ranges of the start tables' values: fame as the school pages let it be
// typed (up to 100000), coaching power within the scale of the shipped tables.
constexpr int32_t START_MEISEI_MAX = 100000;
constexpr int32_t START_IKUSEIRYOKU_MAX = 1000;
// The first of `count` name-part records at the head of `bytes` that gives no
// name (empty, or not whole CP932 once ended at its 12th byte); -1 when every
// one does (a short file is not judged here).
int new_game_bad_name_part(const std::string& bytes, int count);

// Reads the name parts and the four start tables into new_game_input. On
// failure returns false and writes the message to show into `message`
// (naming the file); nothing of the world is changed either way.
bool new_game_read_inputs(char* message, size_t message_size);

// Reads only the two name-part files into new_game_input.mae / .ato (start-up
// reads them once; the school-year turnover names its first-years from them);
// the same checks and message as new_game_read_inputs. An empty name part
// (a zero-filled file) is refused.
bool new_game_read_name_parts(char* message, size_t message_size);
// True once the name parts were read whole (the last read succeeded).
bool new_game_name_parts_ready();

// Joins a family and a given name part into a runner's name: family, one
// space, given, cut at a character boundary within 12 bytes, NUL-padded.
void new_game_join_name(char (&name)[NAME_LEN], const char* family, const char* given);

// The world set-up from the inputs already read: scroll positions and
// lifetime totals, the facility table with every university's facilities and
// budget, runner names, grades, schools and running ids, fame and coaching
// power, and every team, area and all-time record with the seeds.
void new_game_setup_world();
void new_game_facilities();  // the facility table and the universities' budgets
// Starting money of university u from the facility rows it owns.
void new_game_budget(int univ);

// One lottery draw among n teams: weight[t] >= 0, open[t] != 0 where the team
// still has a free place (a closed team must have weight 0). Draws in
// proportion to the weights; when every open weight is 0, uniformly among the
// open teams. Returns the team, or -1 when no team is open.
int new_game_allot_draw(const int64_t* weight, const unsigned char* open, int n, int64_t total);

// Uniform 0..max for a max that may pass the int range (0 for max <= 0);
// like rand_upto it always takes an output of the generator.
int64_t new_game_draw_upto(int64_t max);

// Phases of the runners: each returns false after showing the failed check's
// message (game_mode is then 1).
bool new_game_univ_runners();
bool new_game_koukou_runners();
// The allotment checks alone: false (and the message) when a count is wrong.
bool new_game_univ_allot_check(char* message, size_t message_size);
bool new_game_koukou_allot_check(char* message, size_t message_size);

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
