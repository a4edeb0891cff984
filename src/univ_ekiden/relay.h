// The three university relays (October ekiden10, November ekiden11, New-Year
// ekiden01): one implementation driven by a descriptor, with the relay's own
// routine names as thin entry points. Also the course loader every course race
// uses, the time-loss and comparison records, and the previous-edition loader.
#pragma once

#include <cstdint>
#include <string>

#include "frame/settings.h"
#include "world/records.h"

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
};
extern const univ_relay_desc relay_ekiden10;
extern const univ_relay_desc relay_ekiden11;
extern const univ_relay_desc relay_ekiden01;

// ---- stage entries at the runner's current school year --------------------------------
// Stage entry of the relay for the runner's current grade; -1 when not entered
// and for a free slot (grade 0) or a grade outside 1..4.
int32_t relay_entry(const senshu_univ_rec& r, int kind);
// Writes the entry at the current grade; a free slot is never written.
void relay_set_entry(senshu_univ_rec& r, int kind, int32_t stage);
// Stage time and stage place at the current grade (nullptr for a free slot).
double* relay_time_slot(senshu_univ_rec& r, int kind);
int32_t* relay_place_slot(senshu_univ_rec& r, int kind);

// ---- time-loss and comparison records ------------------------------------------------
constexpr int EIKYOU_RECORDS = 26115;

struct eikyou_rec {
  int32_t runner;  // -1 = did not run this race
  int32_t team;
  int32_t kukan;  // -1 = did not run
  char name[NAME_LEN];
  char pad_25[3];
  int32_t grade;
  double raw_time;
  double uphill, downhill, injury, fatigue, condition, wind, heat, cold, experience, solo;
  double front_push, fade_pack, fade_push, spurt, pack, fade_pack_left, fade_push_left, run_time;
};
static_assert(sizeof(eikyou_rec) == 184);
static_assert(offsetof(eikyou_rec, grade) == 28);
static_assert(offsetof(eikyou_rec, raw_time) == 32);
static_assert(offsetof(eikyou_rec, experience) == 104);
static_assert(offsetof(eikyou_rec, front_push) == 120);
static_assert(offsetof(eikyou_rec, pack) == 152);
static_assert(offsetof(eikyou_rec, run_time) == 176);

struct eikyou2_rec {
  double tenacity_loss;
  double spare[5];  // always 0
};
static_assert(sizeof(eikyou2_rec) == 48);

#pragma pack(push, 1)
struct hikakukiroku_rec {
  double stage_record_rows[MAX_STAGES][MAX_ROWS];
  int32_t stage_record_years[MAX_STAGES];  // 0 = no record yet
  char stage_record_holders[MAX_STAGES][NAME_LEN];
  char stage_record_univs[MAX_STAGES][NAME_LEN];
  int32_t stage_record_grades[MAX_STAGES];
  double meet_record_rows[MAX_STAGES][MAX_ROWS];
  int32_t meet_record_year;  // 0 = no record yet
  char meet_record_univ[NAME_LEN];
};
#pragma pack(pop)
static_assert(sizeof(hikakukiroku_rec) == 96697);
static_assert(offsetof(hikakukiroku_rec, stage_record_years) == 48000);
static_assert(offsetof(hikakukiroku_rec, stage_record_holders) == 48080);
static_assert(offsetof(hikakukiroku_rec, stage_record_univs) == 48340);
static_assert(offsetof(hikakukiroku_rec, stage_record_grades) == 48600);
static_assert(offsetof(hikakukiroku_rec, meet_record_rows) == 48680);
static_assert(offsetof(hikakukiroku_rec, meet_record_year) == 96680);
static_assert(offsetof(hikakukiroku_rec, meet_record_univ) == 96684);

extern eikyou_rec eikyou_table[EIKYOU_RECORDS];
extern eikyou2_rec eikyou2_table[EIKYOU_RECORDS];
extern hikakukiroku_rec hikakukiroku;  // live copy of the relay being run

// ---- race-wide tables of the last computed relay ---------------------------------------
// Room for the largest field: 40 universities or 179 high schools.
constexpr int RANK_TRANSITION_TEAMS = UNIV_COUNT > RACE_KOUKOU_SLOTS ? UNIV_COUNT : RACE_KOUKOU_SLOTS;
constexpr int RANK_TRANSITION_SIZE = RANK_TRANSITION_TEAMS * MAX_STAGES * MAX_ROWS;
extern int32_t rank_transition_table[RANK_TRANSITION_SIZE];  // team x 6000 + stage x 300 + row
extern int32_t stage_rank_5000[RACE_KOUKOU_SLOTS][MAX_STAGES];
extern int32_t stage_rank_10000[RACE_KOUKOU_SLOTS][MAX_STAGES];
extern int32_t stage_rank_half[RACE_KOUKOU_SLOTS][MAX_STAGES];
extern int32_t target_place_in_race[UNIV_COUNT];

// ---- list state of the university rosters and entry lists (shared with the hub
// screens; defaults here until those are linked in) ------------------------------------------
extern int32_t ai_view, ai_sort_active, ai_sort_column;

// ---- course -------------------------------------------------------------------------------
constexpr double COURSE_SLOPE_LIMIT = 0.2;  // |slope| of a row; steeper rows are refused
// Reads the stem's stage count and slope files into race_stage_count,
// course_rows and course_elevation and writes the echo files (best effort).
// On failure shows the message and waits for a key (game_mode 1 when the window
// went away there) and returns false; a message already told this turn is not
// shown again.
bool load_course(const char* stem, const char* count_fail, const char* slope_fail, const char* echo_fail);
// The same, and the course must have exactly `stages` stages of 1..max_rows rows;
// otherwise the page names the file and the load fails likewise.
bool load_course_limited(const char* stem, const char* count_fail, const char* slope_fail, const char* echo_fail,
                         int stages, int max_rows);
// The loader of the relays: the texts of the university races.
bool load_course_relay(const univ_relay_desc& d);
// A failure that skips a race is told once a turn: the entry routine and the
// race, or every area's race of a high-school relay, meet the same broken
// file. True when `key` was told already this turn; otherwise it is noted.
bool race_failure_told(const std::string& key);
// Reads one number field grammar value per line of a text file into out[0..max-1]
// (a line without a number leaves its slot); false when the file cannot be opened.
bool read_number_table(const char* relative, int32_t* out, int max_lines);

// ---- the race computation (used by the race routine, the tests and the benchmark) -----------
// Every time-loss record to "did not run" (runner and stage -1, every term 0;
// the raw time stays).
void eikyou_reset_all();
// Opens the effect record of runner `id` (team, name, grade) for stage `k`,
// with the stage time before any effect.
void eikyou_begin(int id, int32_t team, int k, const char* name, int32_t grade, double raw_time);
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
// Comparison records: reset to "no record"; load (missing or wrong-sized file: reset);
// save to hikakukiroku.dat; keep to hikakukiroku_last.dat.
void hikakukiroku_reset();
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

// ---- pieces every relay entry page uses ---------------------------------------------------
// The panel over the current page that opens an entry: the race's title and
// "次の画面で出場選手を決定してください"; waits for a press, then 400 ms.
void entry_opening_panel(const char* title);
// The top bar (MENU, 選手画面, 学校画面, 前回大会, 記録画面): a click leaves for
// that screen with game_mode 10; true then.
bool entry_top_bar_left();
// "大会へ進む＞＞" clicked, or Enter pressed and then released: true. A window
// gone while Enter is held sets game_mode -1 (false).
bool entry_confirm_requested();
// The stage selector's step: the left button (1) goes up, past the last stage to
// -1 (不出場); the right button (2) goes down, below -1 to the last stage.
int32_t entry_stage_step(int32_t stage, int button);
// The page of the stage check: "%d区の選手が現在%d名選択されています" until a key.
void entry_stage_count_page(int stage, int count);
// The links of the top bar, "コース紹介" and "大会へ進む＞＞", green.
void entry_top_bar_draw();

// Computer placement of the October and November relays for one university.
void univ_entry_computer_placement(const univ_relay_desc& d, int univ);
// The usual New-Year placement of every university in the race.
void ekiden01_usual_placement();
// The same for one university, its entries cleared first (the player's
// "他の学校と同じような区間配置をする").
void ekiden01_usual_placement_univ(int univ);

// Course page of the loaded course (race_view/course_pages.cpp): the entry screens and the live views.
void course_info_ekiden();

// ---- race tools this subsystem calls (race_tools/stage_net.h, race_tools/ai_placement.h) -------
double ai_predict_stage_time(int runner, int stage);
void ai_stage_assignment_screen();
