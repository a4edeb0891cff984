// The four high-school relays (prefectural qualifiers, regional meets, national
// meet, spring meet): one implementation driven by a descriptor, with the
// meets' own routine names as thin entry points. The race runs in 100 m rows on
// the relays' shared row, in place in the world tables, over the field lists.
#pragma once

#include <cstdint>

#include "season/event_routines.h"
#include "season/season_settings.h"  // koukou_finish_order, koukou_team_sort_keys
#include "world/records.h"

// ---- the family descriptor ---------------------------------------------------------
// The one table that maps the three numberings of a meet: the time-analysis
// kind (koukou_ekiden_kind), the record groups of runners and schools
// (KRELAY_*) and the area record entries (0 national, 1 spring, 2 own meet).
struct koukou_entry_pass {
  double distance;  // metres of the ranking
  int first_count;  // count of placed runners the pass starts at
  int stages[4];    // 0-based stages by count - first_count
  int stage_count;
};

enum koukou_area_kind : int {
  KAREA_PREFECTURE = 0,  // one race per prefecture; the prefecture's own records
  KAREA_REGION = 1,      // one race per region; the region's own records
  KAREA_NATIONAL = 2,    // one race (index 0); the all-time records, beside the winners' areas
};
enum koukou_qualify_rule : int {
  KQUALIFY_PREFECTURAL = 0,     // the winner to the national meet, the first six to the regional meet
  KQUALIFY_REPRESENTATIVE = 1,  // the best school not yet qualified to the national meet
  KQUALIFY_TARGETS = 2,         // every school's target place drawn anew for the next season
  KQUALIFY_NONE = 3,
};

struct playback_relay;

struct koukou_relay_desc {
  const char* folder;          // history folder under data/kako/
  const char* course;          // course folder: "ekidenkoukou" or "ekidenima"
  int koukou_ekiden_kind;      // 0 prefectural, 1 national, 2 regional, 3 spring
  int krelay;                  // KRELAY_*: runner and school history group
  int area_entry;              // entry of the area's course and stage records
  int stages;                  // stages of the course
  int32_t koukou_rec::*flag;   // participation flag (nullptr: every school of the area)
  int fatigue_added;           // fatigue of every runner who ran
  int area_kind;               // KAREA_*: one race per prefecture or per region
  int qualify;                 // KQUALIFY_*
  int fame_lines;              // places the fame table gives points to (at most 179)
  int place_bonus;             // 1: max(0, 10 - i / max(1, n / 10)) more for place index i
  int stage_bonus;             // fame of each stage winner's school
  int chronicle_places;        // place lines of the high-school ekiden chronicle (0: no chronicle)
  const char* meet_name;       // name of a national meet (its texts carry no area name)
  const char* chronicle_title; // title of its lines in the high-school ekiden chronicle
  void (*prediction)(int);     // the pre-race prediction page of the area
  const char* view_title;      // live view title, a format of the year ("%s": the area's name)
  const playback_relay* playback;  // the live playback's row
  // history files (%d = the area index or the school id)
  const char* last_file;
  const char* school_file;
  const char* meet_file;
  const char* top10_file;
  const char* hikaku_file;
  const char* hikaku_last_file;
  const char* eikyou_file;
  const char* winners_file;
  const char* fame_path;  // fame table
  const char* fame_fail;
  // texts
  const char* stage_progress;    // "%s予選%d区の走路を準備中です…  "
  const char* summary_progress;  // "%s予選結果概要を記録中です…  "
  const char* vtr_progress;      // "%s予選VTR用ファイルを記録中です…  "
  const char* runner_log;        // "高校駅伝%s予選 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位"
  const char* coach_head;        // "高校 駅伝%s予選  (%s %s)"
  const char* banner_title;      // entry banner
  const char* entry_progress;    // entry progress text
  const char* count_fail;        // course failures
  const char* slope_fail;
  const char* echo_fail;
  // computer stage assignment
  koukou_entry_pass passes[4];
  int pass_count;
  int third_years_out;  // 1: 3rd-years are never entered (key 9360001, no stage cell)
  int skip_qualified;   // 1: runners of a national qualifier who ran the qualifier key 360001
};
extern const koukou_relay_desc koukou_relay_yosenkoukou;
extern const koukou_relay_desc koukou_relay_tikutaikai;
extern const koukou_relay_desc koukou_relay_ekidenkoukou;
extern const koukou_relay_desc koukou_relay_ekidenima;

// ---- limits of the high-school courses -------------------------------------------------
// Past 10.5 km koukou_time_correct turns negative: longer stages are refused.
constexpr int KOUKOU_STAGE_MAX_ROWS = 105;

// ---- field lists and race tables ----------------------------------------------------------
extern int32_t koukou_field_schools;  // n of the race being run
extern int32_t koukou_field_runners;  // 15 n
extern int32_t koukou_row_order[RACE_SENSHU_KOUKOU_SLOTS];
extern int32_t team_sort_ids[RACE_KOUKOU_SLOTS];
extern double cum_point_times[RACE_KOUKOU_SLOTS][MAX_STAGES][MAX_ROWS];
extern int32_t entry_rank_1500[RACE_KOUKOU_SLOTS][MAX_STAGES];
extern int32_t entry_rank_5000[RACE_KOUKOU_SLOTS][MAX_STAGES];
extern int32_t entry_rank_10000[RACE_KOUKOU_SLOTS][MAX_STAGES];
extern float koukou_runner_anim_time[RACE_KOUKOU_SLOTS];
extern int32_t koukou_counts[KOUKOU_COUNT];

// The runner's stage entry of the relay at his current grade (-1: not entered,
// and for a free slot).
int32_t koukou_entry(senshu_koukou_rec& r, int krelay);
void koukou_set_entry(senshu_koukou_rec& r, int krelay, int32_t stage);
double* koukou_time_slot(senshu_koukou_rec& r, int krelay);
int32_t* koukou_place_slot(senshu_koukou_rec& r, int krelay);

// Notes the school of every runner for the fields of the day (the entry does;
// a field built on another day notes them first).
void koukou_note_schools();
// Builds the field lists of one area: every school with todoufuken_id p (prefectural)
// or, for a flagged meet, every school with the flag set (in the region t when
// region >= 0). Returns n (0..179); -1 when more than 179 schools qualify.
int koukou_build_field(const koukou_relay_desc& d, int todoufuken, int region);
// Checks that every school of the field has exactly one runner on every stage of
// the course and that no runner of a school outside the meet is entered; on
// failure writes a CP932 message.
bool koukou_check_field_entries(const koukou_relay_desc& d, char* msg, int msg_size);

// ---- the race computation ---------------------------------------------------------------
// Totals, row times, pack flags, the time-loss records (cleared when reset_eikyou).
void koukou_race_setup(const koukou_relay_desc& d, bool reset_eikyou);
void koukou_stage_setup(const koukou_relay_desc& d, int k);
void koukou_row(const koukou_relay_desc& d, int k, int r);
// Stage places of stage k (after its last row).
void koukou_stage_places(const koukou_relay_desc& d, int k);
// Set-up, every stage and row and the stage places: the computation alone.
void koukou_compute_all(const koukou_relay_desc& d, bool reset_eikyou);

// ---- the tables every view of a race reads --------------------------------------------
// A field to build them over: the live field (runner slot i = runner
// race_runner_list[i]) or a previous edition (the slots of the loaded tables).
struct koukou_view_source {
  int schools;                              // N
  int runners;                              // 15 N runner slots
  int stages;                               // stage count
  const int32_t* rows;                      // rows of each stage
  const int32_t* school_ids;                // school id by slot
  const koukou_rec& (*school)(int slot);    // the school record of a slot
  senshu_koukou_rec& (*runner)(int slot);   // the runner record of a runner slot
  int krelay;                               // the stage entries read
  const int32_t* runner_ids = nullptr;      // runner id by runner slot (the cards' key)
};
// Shows the waiting line, then: cum_point_times (elapsed time at the end of every
// row), rank_transition_table (places at every row; equal times keep slot
// order), entry_rank_* (ranks of each stage runner's best times; a school
// without a runner on a stage counts 360001). koukou_finish_order ends as the
// finishing order.
void koukou_view_tables(const koukou_view_source& src);
// The loaded previous edition as a source (N = koukou_last_schools).
koukou_view_source koukou_last_view_source(const koukou_relay_desc& d);
// The live field as a source (N = koukou_field_schools).
koukou_view_source koukou_live_view_source(const koukou_relay_desc& d);

// ---- the live view's side of the race routine ---------------------------------------------
// The same tables over the live field (by slot), for the live view.
void koukou_view_tables(const koukou_relay_desc& d);
// The slot of a school in the field; -1 when it is not in it.
int koukou_field_slot(int school);
// The playback state after the race: paused at 0, the camera on the player's
// school, or on place 1 when it is not in the field.
void koukou_playback_setup();
// The figures of slots 0..n-1 in the colours of schools school_ids[0..n-1].
void koukou_tint_field(const int32_t* school_ids, int n);
// Area p's field, its records as they stood before its race and the view tables
// again (the tables hold the last area computed); false when the course or the
// field cannot be had.
bool koukou_rebuild_area(const koukou_relay_desc& d, int p);

// The texts of a high-school runner in the live view: a best time as a
// "%2d分%02d秒" cell (seconds cut to whole ones; the never-run 59940 reads
// "999分00秒"), and the runner card's three lines (an injured runner's fatigue
// as stored, else the fatigue he started the race with).
void koukou_best_cell(double best, char* out, int size);
struct koukou_card_text {
  char state[64];      // "疲労%d 調子%d 突破%d" or "怪我有 疲労%d 調子%d"
  char running[64];    // "スピ%s スタ%s 登%s 下%s 単%s"
  char character[64];  // "気%s カリ%s 風%s 暑%s 寒%s"
};
void koukou_runner_card(const senshu_koukou_rec& r, int fatigue_to_subtract, koukou_card_text& out);

// The live race as the views see it: team slot i is school race_school_list[i],
// runner slot j runner race_runner_list[j], over the counted field; the
// records as they stood before the race, the fatigue the race added, finished
// schools (n + 1 - place) x 10 m past the finish, the title of area `area`,
// pages of 20 schools.
struct relay_view_source;
relay_view_source koukou_live_source(const koukou_relay_desc& d, int area = 0);

// ---- the live view of the four meets ---------------------------------------------------------
// The area whose race the playback shows (the entry points of the rows read it).
extern int32_t koukou_view_area;
// One frame of the live view, the stage-entry and passing-order pages and their
// drawers, over area `area`'s live source.
void koukou_race_view(const koukou_relay_desc& d, int area);
void koukou_kukan_entry_view(const koukou_relay_desc& d, int area);
void koukou_kukan_entry_draw(const koukou_relay_desc& d, int area);
void koukou_passing_order_view(const koukou_relay_desc& d, int area);
void koukou_passing_order_draw(const koukou_relay_desc& d, int area);
void yosenkoukou_view(int todoufuken);
void tikutaikai_view(int tiku);
void ekidenkoukou_view();
void ekidenima_view();
void yosenkoukou_kukan_entry_view(int todoufuken);
void tikutaikai_kukan_entry_view(int tiku);
void ekidenkoukou_kukan_entry_view();
void ekidenima_kukan_entry_view();
void yosenkoukou_kukan_entry_draw(int todoufuken);
void tikutaikai_kukan_entry_draw(int tiku);
void ekidenkoukou_kukan_entry_draw();
void ekidenima_kukan_entry_draw();
void yosenkoukou_passing_order_view(int todoufuken);
void tikutaikai_passing_order_view(int tiku);
void ekidenkoukou_passing_order_view();
void ekidenima_passing_order_view();
void yosenkoukou_passing_order_draw(int todoufuken);
void tikutaikai_passing_order_draw(int tiku);
void ekidenkoukou_passing_order_draw();
void ekidenima_passing_order_draw();
// The rows of the four playbacks (the area from koukou_view_area).
extern const playback_relay playback_yosenkoukou, playback_tikutaikai, playback_ekidenkoukou, playback_ekidenima;
// Plays area `area`'s computed race (set up, figures tinted) until the end is confirmed.
void koukou_play_race(const koukou_relay_desc& d, int area);
// The part of the views' source that the live race and a previous edition
// share, over a field: team slot i is school f.school_ids[i] (its record
// f.school(i); final place and total from its place history of the relay),
// runner slot j is f.runner(j) on the slot of his school (none when his school
// is not in the field), with his entry, place, time, rows, entry ranks of
// koukou_view_tables and card (fatigue less `fatigue_to_subtract`); the
// player's slot, the figures, the title (`title_format` with area `area`'s
// name for "%s") at (0, 0), "イベント終了＞＞", the high-school headings, pages
// of 20, finish spots (n + 1 - place) x 10 m past the finish, no course strip.
// The course's slopes, date, weather and records are the caller's. Each store
// (KVIEW_LIVE, KVIEW_LAST) keeps its own tables.
enum koukou_view_store_id : int { KVIEW_LIVE = 0, KVIEW_LAST = 1 };
relay_view_source koukou_field_view_source(const koukou_view_source& f, const koukou_relay_desc& d, int store,
                                           const char* title_format, int area, int fatigue_to_subtract);

// ---- history files -----------------------------------------------------------------------
constexpr long long KOUKOU_LAST_DAT_SIZE = 60195044;
constexpr long long KOUKOU_SCHOOL_SUMMARY_SIZE = 676;
constexpr long long KOUKOU_MEET_SUMMARY_SIZE = 21740;
constexpr long long KOUKOU_TOP10_SIZE = 7604;

// In-memory tables shaped like the summary files (by school id).
extern int32_t school_gaiyou_place[KOUKOU_COUNT];
extern double school_gaiyou_total[KOUKOU_COUNT];
extern int32_t school_gaiyou_team_position[KOUKOU_COUNT][MAX_STAGES];
extern char school_gaiyou_runner[KOUKOU_COUNT][MAX_STAGES][NAME_LEN];
extern int32_t school_gaiyou_grade[KOUKOU_COUNT][MAX_STAGES];
extern int32_t school_gaiyou_stage_place[KOUKOU_COUNT][MAX_STAGES];
extern double school_gaiyou_stage_time[KOUKOU_COUNT][MAX_STAGES];
extern double school_cumulative_time[KOUKOU_COUNT];
extern int32_t meet_gaiyou_place[KOUKOU_COUNT];
extern double meet_gaiyou_total[KOUKOU_COUNT];
extern char kukan_winner_name[MAX_STAGES][NAME_LEN];
extern int32_t kukan_winner_grade[MAX_STAGES];
extern char kukan_winner_school[MAX_STAGES][NAME_LEN];
extern double kukan_winner_time[MAX_STAGES];
extern int32_t meet_gaiyou_taikai_shin;
extern int32_t meet_gaiyou_kukan_shin[MAX_STAGES];
extern char kukan_top10_name[MAX_STAGES][10][NAME_LEN];
extern int32_t kukan_top10_grade[MAX_STAGES][10];
extern char kukan_top10_school[MAX_STAGES][10][NAME_LEN];
extern double kukan_top10_time[MAX_STAGES][10];

// Path of a history file of the relay ("data/kako/<folder>/<file with %d>").
void koukou_history_path(const koukou_relay_desc& d, const char* file, int index, char* out, int size);

// Fills the school summary table for the field and writes one file per school.
void koukou_write_school_summaries(const koukou_relay_desc& d);
void koukou_write_meet_summary(const koukou_relay_desc& d, int index);
void koukou_write_top10(const koukou_relay_desc& d, int index);
void koukou_append_winner(const koukou_relay_desc& d, int index);
// Snapshot copies of the field and the previous-edition file.
void koukou_write_last_dat(const koukou_relay_desc& d, int index);
// Readers; false (tables unchanged) when the file is missing or of another size.
// The file's year goes to `year` when given.
bool koukou_read_school_summary(const koukou_relay_desc& d, int school, int32_t* year = nullptr);
bool koukou_read_meet_summary(const koukou_relay_desc& d, int index, int32_t* year = nullptr);
bool koukou_read_top10(const koukou_relay_desc& d, int index, int32_t* year = nullptr);
// The previous edition into the last_race_* variables, the snapshot tables and
// the last lists. The file is checked first (koukou_last_dat_check); a missing or
// refused file shows its message (and what was wrong), waits for a key and
// returns false with every table as it was.
bool koukou_read_last_dat(const koukou_relay_desc& d, int index);
// The checks of the previous-edition file of area `index` on disk: its size, the
// course, the field (N = the leading school slots with a name; ids, no repeats,
// all of the area), the runner slots (grades, schools, stage entries, one runner
// per school and stage), the row times, and what the save checks of the tables it
// fills. Returns N, or -1 with `reason` (CP932) set.
int koukou_last_dat_check(const koukou_relay_desc& d, int index, const char* path, const char** reason);
// N of the edition last loaded by koukou_read_last_dat (0 before any).
extern int32_t koukou_last_schools;
// "No record" comparison files of every area of the high-school relays (a new game).
bool koukou_relay_reset_comparison_files();

// ---- routines the turn processor calls (season/event_routines.h) and their pages ------------
void yosenkoukou_entry_draw();
void tikutaikai_entry_draw();
void ekidenkoukou_entry_draw();
void ekidenima_entry_draw();

// The family members behind the entry points.
void koukou_ekiden_entry(const koukou_relay_desc& d);
void koukou_entry_draw(const koukou_relay_desc& d);
void koukou_relay_race(const koukou_relay_desc& d, int index);
// The computer stage assignment of every school in the meet.
void koukou_entry_computer_assignment(const koukou_relay_desc& d);
// The stages that assignment gives one school's runners (the holiday's entry
// of the player's school): its runners in id order in `ids` (at most 15),
// each one's stage or NOT_RUN in `stages`; returns how many. Nothing changes.
int koukou_entry_computer_choice(const koukou_relay_desc& d, int school, int32_t* ids, int32_t* stages);

// ---- the runner list page of the entries (relays and track meets) ---------------------------
struct koukou_list_page_ops {
  void (*draw)(const void* ctx);                      // the whole page, presented
  bool (*confirm)(const void* ctx);                   // "大会へ進む＞＞" or Enter: true to go on to the race
  bool (*extra)(const void* ctx);                     // the page's own clicks; true when one was handled
  void (*course)();                                   // the course page of "コース紹介"
  bool (*step)(const void* ctx, int runner, int button);  // the row's cell stepped; false: the row ignores it
  const void* ctx;
};
// The loop of an entry page: top bar, confirm, course page, sort heads, the
// cells of the rows (held buttons step again after each pause), runner cards.
void koukou_list_page(const koukou_list_page_ops& ops);
// Clears and draws the list of the player's 15 runners (title, weather, heads,
// bands, rows with the cell drawn by `cell`); fills list_row_ids. Not presented.
void koukou_list_draw(const char* title, void (*cell)(const void*, senshu_koukou_rec&, int y), const void* ctx);

// Pre-race prediction pages (race_tools/prediction.cpp).
void yosenkoukou_prediction(int todoufuken);
void tikutaikai_prediction(int tiku);
void ekidenkoukou_prediction();
void ekidenima_prediction();
