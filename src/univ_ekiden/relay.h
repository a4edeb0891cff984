// The three university relays (October ekiden10, November ekiden11, New-Year
// ekiden01): one implementation driven by a descriptor, with the relay's own
// routine names as thin entry points, and the previous-edition loader.
#pragma once

#include <cstdint>
#include <string>

#include "frame/settings.h"
#include "race/entry_internal.h"
#include "race/race.h"
#include "world/records.h"

struct playback_relay;
struct relay_view_source;

// ---- the family descriptor ---------------------------------------------------------
// Steps a relay adds to the shared computation (the New-Year rules); a relay
// without them has no steps.
struct univ_relay_steps {
  bool (*prerace)();                                    // after the course load; false: the program must end
  void (*stage_first_row)(int k);                       // row 0 of a stage, before any row time
  double (*order_effects)(int id, int k, int r, double t);  // right after the slope term
  void (*start_pack)(int k, int r);                     // right after the pack leaders are chosen
  bool (*order_fired)(int id, int k);                   // true: no automatic first-half push
  bool (*stopped)();                                    // true: the program must end mid-race
};

struct univ_relay_desc {
  const char* stem;          // course stem and history folder name
  int kind;                  // URACE_EKIDEN01/10/11: block of race_history, race_place_history,
                             // ekiden_totals, best_totals, stage records and all-time tables
  int race_code;             // univ_race_code: 1, 10, 11
  int teams;                 // universities in the race
  int stages;                // stages of the relay (bottom panel of the entry list)
  int compact_runners;       // runner records of a compact last.dat: teams x stages
  int32_t univ_rec::*flag;   // participation flag
  double absent_total;       // race_total of a university not in the race
  double first_stage_window; // pack joining window in stage 1 before half the stage
  int fatigue_added;         // fatigue added to every runner who ran
  int seed_places;           // places that get the seeds (0: no seed step)
  int new_targets;           // 1: new team targets are drawn after the race
  int half_lines;            // 1: first-half and second-half chronicle lines
  const char* fame_path;     // fame table
  const char* fame_fail;     // its failure text
  const char* heading;       // chronicle entry heading "大学 10月駅伝  (%s %s)"
  const char* runner_line;   // runner log line
  const char* list_title;    // "%d年10月駅伝"
  const char* panel_title;   // "大学　10月駅伝"
  const char* slope_fail;    // "/hyoukousa/ekiden10/%02d.txtの読み込みに失敗"
  int list_button_x;         // x of the 20/40 button of the entry list
  const univ_relay_steps* steps;  // the relay's own steps, or nullptr
  const char* view_title;       // header of the live view: "%d年%d月10月駅伝" (year, month)
  const char* last_view_title;  // header of the previous edition's view: "%d年10月駅伝"
  int view_month;               // month of the race (the previous edition's header)
  int view_records_from_year;   // first year the view shows the record lines
  const playback_relay* playback;  // the playback of the live view
  // the relay's overlays of the 3D page (the New-Year orders), or nullptr
  void (*view_overlays)(const relay_view_source& s, int followed);
};
extern const univ_relay_desc relay_ekiden10;
extern const univ_relay_desc relay_ekiden11;
extern const univ_relay_desc relay_ekiden01;

// The place each university aims at in the race (0-based).
extern int32_t target_place_in_race[UNIV_COUNT];

// The course loader of the relays: the texts of the university races.
bool load_course_relay(const univ_relay_desc& d);

// ---- the race computation (used by the race routine, the tests and the benchmark) -----------
// Race set-up: totals, row times, race work fields and the time-loss records.
void relay_race_setup(const univ_relay_desc& d);
// Stage set-up of stage k for all runners.
void relay_stage_setup(const univ_relay_desc& d, int k);
// One 100 m row of stage k: every runner's row time, the order, the packs and the commit.
void relay_row(const univ_relay_desc& d, int k, int r);
// The relay's pre-race steps (the New-Year draws; its pages only when the
// player decides: not on holiday), race set-up, then every stage set-up and
// row: the computation alone (no stage closes, no display, no files).
void relay_compute_all(const univ_relay_desc& d);

// Stage places and stage records of stage k (writes the comparison file on a new record).
void relay_stage_close(const univ_relay_desc& d, int k);

// Checks that every university in the race has exactly one runner on every stage
// of the course and that no other runner is entered; on failure writes a
// message into msg (CP932) and returns false.
bool relay_check_entries(const univ_relay_desc& d, char* msg, int msg_size);

// ---- history files -----------------------------------------------------------------------
// Compact or full size in bytes of a relay's last.dat, by runner count.
long long last_dat_size(int runners);
// Writes last.dat of the relay from the current tables; false on a failed write.
bool write_last_dat(const univ_relay_desc& d);
// The previous-edition loader (univ_race_code 1, 10, 11, 101, 111).
bool load_last_race_univ(int univ_race_code);
// Comparison records: load (missing or wrong-sized file: reset); save to
// hikakukiroku.dat; keep to hikakukiroku_last.dat.
void hikakukiroku_load(const univ_relay_desc& d);
bool hikakukiroku_save(const univ_relay_desc& d);
bool hikakukiroku_keep(const univ_relay_desc& d);
// Writes the "no record" comparison files of all three relays (a new game).
bool univ_relay_reset_comparison_files();

// ---- routines the turn processor calls -----------------------------------------------------
void ekiden10_race();
void ekiden11_race();
void ekiden01_race();
void ekiden10_entry();
void ekiden11_entry();
void ekiden01_entry();

// The family members behind the entry points.
void univ_ekiden_race(const univ_relay_desc& d);
void univ_entry(const univ_relay_desc& d);

// Entry list drawers.
void ekiden10_entry_draw();
void ekiden11_entry_draw();
void ekiden01_entry_draw();

// ---- the relays' entry list (race/entry_internal.h) ----------------------------------------
// The relay's list.
entry_list_member relay_list_member(const univ_relay_desc& d);

void univ_entry_list_draw(const univ_relay_desc& d);
// The check behind "大会へ進む＞＞": true when every stage has exactly one runner.
bool entry_validation(const univ_relay_desc& d);

// Computer placement of the October and November relays for one university.
void univ_entry_computer_placement(const univ_relay_desc& d, int univ);
// The usual New-Year placement of every university in the race.
void ekiden01_usual_placement();
// The same for one university, its entries cleared first (the player's
// "他の学校と同じような区間配置をする").
void ekiden01_usual_placement_univ(int univ);

// ---- race tools this subsystem calls (race_tools/stage_net.h, race_tools/ai_placement.h) -------
double ai_predict_stage_time(int runner, int stage);
void ai_stage_assignment_screen();
