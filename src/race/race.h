// What every race family uses on race day, below the families and above
// season, world and frame: the time-loss and comparison records, the rank
// tables, the course loader, the stage entries of a university runner, the
// progress pages, messages, runner logs and chronicle blocks, top tens, the
// history files by path and the pieces of an entry page.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "kit/gamefs.h"
#include "world/game_state.h"
#include "world/records.h"
#include "world/world_tables.h"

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

// ---- list state of the university entry lists (the New-Year list's AI view and sort) ------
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
// A failure that skips a race is told once a turn: the entry routine and the
// race, or every area's race of a high-school relay, meet the same broken
// file. True when `key` was told already this turn; otherwise it is noted.
bool race_failure_told(const std::string& key);
// Reads a race's fame table: one number field grammar value per line of a text
// file into out[0..max-1] (a line without a number leaves its slot). False,
// with out untouched, when the file cannot be opened or one of those lines
// holds a value outside 0..FAME_POINTS_MAX (frame/shipped_files.h), the range
// the start-up check names.
bool read_number_table(const char* relative, int32_t* out, int max_lines);

// ---- time-loss records of the race being computed ---------------------------------------------
// Every time-loss record to "did not run" (runner and stage -1, every term 0;
// the raw time stays).
void eikyou_reset_all();
// Opens the effect record of runner `id` (team, name, grade) for stage `k`,
// with the stage time before any effect.
void eikyou_begin(int id, int32_t team, int k, const char* name, int32_t grade, double raw_time);

// ---- race day ------------------------------------------------------------------------------
// Sort of n ids (at most 26115) by key, stable: equal keys keep ascending id.
void relay_rank_ids(int n, const double* keys, int32_t* ids_out, double* keys_out);

// ---- shared by the university and high-school races ----------------------------------------
// Fame grows in 64 bits and is held at the ceiling after every addition: a
// fame near the top plus a large prize must not wrap around.
void add_fame(int32_t& meisei, int32_t points);
// A chronicle line of the current date (text cut to 100 bytes).
nenpyou_line relay_line(int32_t tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// On the holiday, a held Escape ends it after the holiday's interrupt page
// (holiday_interrupt_page, frame/frame.h).
void relay_holiday_escape(int32_t screen_after);
// A race that cannot be run this time: a cleared page with the message at
// (100, 100) and a key; the caller returns without writing anything and the
// season goes on without this edition. game_mode 1 only when the window went
// away on the message.
void relay_message_and_skip(const char* text);
// A second line under the failure pages of relay_message_and_skip and of the
// course loader while set (what skipping the race means); nullptr: none.
extern const char* race_skip_note;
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

// ---- history files by path ---------------------------------------------------------------------
// The first history or chronicle file of the current race that could not be
// written (empty: none); the race routine reports it once.
void relay_write_failures_clear();
void relay_write_failed(const char* relative);
const char* relay_first_write_failure();
// Shows the first failed write on a page until a key (nothing when none failed).
void relay_report_write_failure();

// Appends the lines to a chronicle file; a failure is noted.
void append_nenpyou_lines(const char* relative, const std::vector<nenpyou_line>& lines);

// ---- the same files by path (shared with the high-school relays) --------------------------
// Comparison records: load (missing, wrong-sized or holding values no record
// has: "no record", said once a turn on a page naming the file, false), save,
// keep the start copy, and restore it after the race.
// Reset to "no record".
void hikakukiroku_reset();
bool hikakukiroku_load_path(const char* path);
bool hikakukiroku_save_path(const char* path);
bool hikakukiroku_keep_path(const char* path);
void hikakukiroku_restore_path(const char* path);
// The copy of the comparison records taken at the race start.
extern hikakukiroku_rec hikakukiroku_at_start;
// The whole time-loss table; a failure is noted.
bool write_eikyou_path(const char* path);
// One winners record {game_year, name, total} appended; a failure is noted.
bool append_winner_path(const char* path, const char* name, double total);
// The header of every previous-edition file (university and high school): year,
// stage count, slopes and rows of the course, weather and wind.
constexpr long long LAST_DAT_HEADER_BYTES = 4 + 4 + sizeof course_elevation + sizeof course_rows + 4 + 4;
static_assert(LAST_DAT_HEADER_BYTES == 48096);
void append_last_dat_header(std::vector<game_block>& blocks);
// Writes last.dat of a university race into data/kako/<stem>/ from the
// current tables: the entered runners of race_history `kind` in `compact_slots`
// slots (unused ones zero) when compact_last_dat is 1 and they fit, else all
// 1600 runners. False on a failed write (noted).
bool write_last_dat(const char* stem, int kind, int compact_slots);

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

