// Definitions of the world tables and the game state (static storage).
#include <cstring>

#include "kit/cp932.h"
#include "world/world_tables.h"

// Every object below has static storage, so it starts zeroed unless it carries an initialiser.
senshu_univ_rec senshu_univ_table[SENSHU_UNIV_COUNT];
senshu_koukou_rec senshu_koukou_table[SENSHU_KOUKOU_COUNT];
univ_rec univ_table[UNIV_COUNT];
koukou_rec koukou_table[KOUKOU_COUNT];
area_rec todoufuken_table[TODOUFUKEN_COUNT];
area_rec tiku_table[TIKU_COUNT];
facility_kind facility_table[FACILITY_ROWS];
senshu_koukou_rec senshu_univ_koukou_era_table[SENSHU_UNIV_COUNT];
senshu_univ_rec last_senshu_univ_table[SENSHU_UNIV_COUNT];
univ_rec last_univ_table[UNIV_COUNT];
koukou_rec race_koukou_table[RACE_KOUKOU_SLOTS];
senshu_koukou_rec race_senshu_koukou_table[RACE_SENSHU_KOUKOU_SLOTS];
// Null when no fill is pending.
void (*race_tables_fill_due)() = nullptr;
// The pending fill is taken and the pointer cleared before it is called, so each registration runs
// at most once. A settle called from inside the fill does nothing, and a fill that registers
// another one leaves that one pending.
void race_tables_settle() {
  void (*fill)() = race_tables_fill_due;
  race_tables_fill_due = nullptr;
  if (fill) fill();
}
senshu_univ_rec graduate_view_buf[10];
senshu_univ_rec graduate_read_buf;
senshu_koukou_rec graduate_view_koukou_buf[10];
senshu_koukou_rec graduate_read_koukou_buf;

int32_t seichou_pattern[SENSHU_UNIV_COUNT];
int32_t tokkun_type[SENSHU_UNIV_COUNT];
int32_t ekiden01_assigned[SENSHU_UNIV_COUNT];
int32_t univ_row_order[SENSHU_UNIV_COUNT];
int32_t list_row_ids[40];
int32_t meisei_points[40];
int32_t pack_leader_ids[SENSHU_UNIV_COUNT + 1];
int32_t nenpyouichi_senshu_univ[SENSHU_UNIV_COUNT];
int32_t nenpyouichi_senshu_koukou[SENSHU_KOUKOU_COUNT];
int32_t nenpyouichi_univ[UNIV_COUNT];
int32_t nenpyouichi_koukou[KOUKOU_COUNT];
int32_t nenpyouichi_ekiden;
int32_t nenpyouichi_ekiden_koukou;
int32_t nenpyouichi_inkare;
int32_t nenpyouichi_kantokukeireki;
int32_t train_together_recent[5];
int32_t recruit_recent[5];
int32_t yosenkoukou_computed[TODOUFUKEN_COUNT];
int32_t tikutaikai_computed[TIKU_COUNT];
int32_t race_runner_list[RACE_SENSHU_KOUKOU_SLOTS];
int32_t race_school_list[RACE_KOUKOU_SLOTS];
int32_t last_race_runner_list[RACE_SENSHU_KOUKOU_SLOTS];
int32_t last_race_school_list[RACE_KOUKOU_SLOTS];
int32_t unicolor[UC_COMPONENTS][UNIV_COUNT];
int32_t unicolor_koukou[UC_COMPONENTS][KOUKOU_COUNT];

int32_t race_stage_count;
double course_elevation[MAX_STAGES][MAX_ROWS];
int32_t course_rows[MAX_STAGES];
int32_t last_race_year;
int32_t last_race_stage_count;
double last_course_elevation[MAX_STAGES][MAX_ROWS];
int32_t last_course_rows[MAX_STAGES];
int32_t last_race_weather;
int32_t last_race_wind;
double course_altitude[MAX_STAGES][MAX_ROWS];
int32_t km_mark_x[MAX_STAGES][30];
int32_t stage_end_x[MAX_STAGES];
int32_t team_x[UNIV_COUNT];
double team_distance[UNIV_COUNT];
int32_t team_place_now[UNIV_COUNT];
int32_t team_finished[UNIV_COUNT];
int32_t team_stage_now[UNIV_COUNT];
int32_t finished_count;
double replay_time;
int32_t replay_speed_level;
int32_t replay_paused;
// Non-zero from the start, unlike the zero-initialised values around it.
int32_t course_px_per_row = 5;
int32_t kukan_shin_flags[MAX_STAGES];
int32_t taikai_shin_flag;
int32_t last_kukan_shin_flags[MAX_STAGES];
int32_t last_taikai_shin_flag;

int32_t univ_sort_ids[SENSHU_UNIV_COUNT];
double univ_sort_keys[SENSHU_UNIV_COUNT];
int32_t koukou_sort_ids[SENSHU_KOUKOU_COUNT];
double koukou_sort_keys[SENSHU_KOUKOU_COUNT];
int32_t univ_finish_order[UNIV_COUNT];
double univ_team_sort_keys[UNIV_COUNT];

rekidai_univ_freshman_entry rekidai_univ_freshman[3];
rekidai_univ_freshman_stage_entry rekidai_univ_freshman_stage[3];
rekidai_univ_top10_entry rekidai_univ_top10[3];
rekidai_univ_stage_top10_entry rekidai_univ_stage_top10[3];
rekidai_univ_course_record rekidai_univ_course_records[3];
rekidai_koukou_rec rekidai_koukou;

// ---- game state ---------------------------------------------------------------
int32_t game_year;
int32_t game_month;
int32_t game_day;
int32_t weather_class;
int32_t wind_class;
uint64_t turn_serial;
int32_t new_game_setup = 0;
int32_t game_mode;
int32_t game_screen;
int32_t player_univ;
int32_t player_koukou;
int32_t shown_univ;
int32_t shown_koukou;
int32_t shown_senshu_univ;
int32_t shown_senshu_koukou;
int32_t next_tsuusan_id;
int32_t vacation_active;
int32_t vacation_until_year;
int32_t vacation_until_month;
int32_t event_done_this_turn;
int32_t event_computed;
int32_t entry_screen_open;
uint8_t train_together_done;
uint8_t recruit_done;
int32_t player_univ_meisei_last;
double last_limit_offset;
int32_t load_failed;
int32_t save_failed;
int32_t game_flags[GAME_FLAG_COUNT];

int32_t runner_screen_tab;
int32_t school_screen_tab = 1;  // the university view at program start
int32_t school_screen_facilities = 1;  // the facilities list at program start
int32_t runner_screen_koukou_page;
int32_t school_screen_koukou_page;
int32_t runner_screen_univ_page;
int32_t runner_screen_runner_page;
int32_t school_screen_univ_page;
int32_t school_screen_runner_page;
int32_t roster_sort_key = 5;  // by school year at program start
int32_t best_or_latest;
int32_t roster_twenty_rows;
int32_t roster_page;
int32_t records_screen_univ;
int32_t records_screen_category;
int32_t graduates_univ;
int32_t graduates_year = 2;  // the first graduation year
int32_t graduates_selected;
int32_t last_view_stage;
int32_t last_view_row;
int32_t last_view_mode;
int32_t last_view_page_team;
int32_t last_view_page_runner;
int32_t last_view_page_span;
int32_t last_view_span_from;
int32_t last_view_span_to;
int32_t last_view_univ;
int32_t last_view_row_univ[40];
int32_t last_view_page_first[160];
int32_t last_view_page_last[160];
int32_t yosen01_view_filter;
int32_t yosen01_view_filter_univ;
int32_t half03_view_filter;
int32_t half03_view_filter_univ;

int32_t font40;
int32_t font24;
int32_t font16;
int32_t font12;
int32_t hito_image;
int32_t hito16_image;
int32_t mouse_buttons;
int32_t mouse_x;
int32_t mouse_y;

uint8_t window_mode;
// CP932 bytes written out, so the tables do not depend on the compiler's
// execution character set.
#define QV_WEATHER_NAMES                                                                      \
  {"\x93\x4b\x89\xb7" /* 適温 */, "\x8f\xac\x8f\x8b" /* 小暑 */, "\x92\x86\x8f\x8b" /* 中暑 */, \
   "\x8d\x93\x8f\x8b" /* 酷暑 */, "\x8b\xc9\x8a\xa6" /* 極寒 */}
#define QV_WIND_NAMES                                                                         \
  {"\x96\xb3\x95\x97" /* 無風 */, "\x8e\xe3\x95\x97" /* 弱風 */, "\x92\x86\x95\x97" /* 中風 */, \
   "\x8b\xad\x95\x97" /* 強風 */, "\x96\x5c\x95\x97" /* 暴風 */}
#define QV_ABILITY_LETTERS {"S", "A", "B", "C", "D", "E"}
// Writable arrays filled from the same macros that fill_world_constant_tables uses. Each name is
// four CP932 bytes plus the terminator, and each letter is one byte plus the terminator.
char ability_letters[6][2] = QV_ABILITY_LETTERS;
char weather_names[5][5] = QV_WEATHER_NAMES;
char wind_names[5][5] = QV_WIND_NAMES;
// One entry per aptitude index 0..250, filled by fill_suited_distance both at static
// initialisation and on each fill_world_constant_tables call.
int32_t suited_distance_km[251];

namespace {

// Suited distance in km by aptitude index: the first index of each step.
struct distance_step {
  int first;
  int km;
};
// Entries must be in ascending order of first, since the fill walks them forward only. Indexes
// below the second entry's first take the first entry's km.
constexpr distance_step kDistanceSteps[] = {
    {0, 5},    {9, 6},    {35, 7},   {65, 8},   {88, 9},   {107, 10}, {121, 11},
    {134, 12}, {146, 13}, {154, 14}, {163, 15}, {170, 16}, {176, 17}, {184, 19},
    {191, 21}, {195, 22}, {199, 23}, {202, 24}, {206, 26}, {210, 27}, {214, 29},
};

// Each index takes the km of the last step whose first is at or below it: i = 8 gives 5, i = 9
// gives 6, and every i from 214 to 250 gives 29.
void fill_suited_distance() {
  int step = 0;
  constexpr int steps = sizeof kDistanceSteps / sizeof kDistanceSteps[0];
  for (int i = 0; i < 251; ++i) {
    while (step + 1 < steps && kDistanceSteps[step + 1].first <= i) ++step;
    suited_distance_km[i] = kDistanceSteps[step].km;
  }
}

// The constant tables are ready before any code of the game runs.
const bool g_constants_ready = (fill_suited_distance(), true);

}  // namespace

// Rewrites the writable constant tables from function-local static const copies of the same
// macros, so anything written into them is replaced by the start-up values.
void fill_world_constant_tables() {
  static const char letters[6][2] = QV_ABILITY_LETTERS;
  static const char weathers[5][5] = QV_WEATHER_NAMES;
  static const char winds[5][5] = QV_WIND_NAMES;
  std::memcpy(ability_letters, letters, sizeof ability_letters);
  std::memcpy(weather_names, weathers, sizeof weather_names);
  std::memcpy(wind_names, winds, sizeof wind_names);
  // suited_distance_km is rebuilt as well, although the static initialiser has already filled it
  // once.
  fill_suited_distance();
  (void)g_constants_ready;
}

// ---- all-time records -------------------------------------------------------

void rekidai_reset() {
  // The memsets clear every field first; the loops then put the no-time values into each time
  // field, so a reset table holds no zero times.
  std::memset(rekidai_univ_freshman, 0, sizeof rekidai_univ_freshman);
  std::memset(rekidai_univ_freshman_stage, 0, sizeof rekidai_univ_freshman_stage);
  std::memset(rekidai_univ_top10, 0, sizeof rekidai_univ_top10);
  std::memset(rekidai_univ_stage_top10, 0, sizeof rekidai_univ_stage_top10);
  std::memset(rekidai_univ_course_records, 0, sizeof rekidai_univ_course_records);
  std::memset(&rekidai_koukou, 0, sizeof rekidai_koukou);
  // k walks the three entries of each university record array and, through rekidai_koukou_track,
  // three high-school tracks.
  for (int k = 0; k < 3; ++k) {
    rekidai_univ_freshman[k].time = NO_BEST_TIME;
    for (int s = 0; s < MAX_STAGES; ++s) {
      rekidai_univ_freshman_stage[k].time[s] = REKIDAI_FRESHMAN_STAGE_NO_TIME;
      for (int i = 0; i < 10; ++i) rekidai_univ_stage_top10[k].time[s][i] = NO_BEST_TIME;
    }
    for (int i = 0; i < 10; ++i) rekidai_univ_top10[k].time[i] = NO_BEST_TIME;
    rekidai_univ_course_records[k].time = NO_RACE_TIME;
    // t refers to rekidai_koukou's own arrays for track k, so writing t.time fills the record
    // itself.
    koukou_track_top10 t = rekidai_koukou_track(rekidai_koukou, k);
    for (int i = 0; i < 10; ++i) t.time[i] = NO_BEST_TIME_F;
  }
  // The high-school stage tables and course records have two rows, so they are set outside the
  // three-entry loop above.
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < MAX_STAGES; ++s)
      for (int i = 0; i < 10; ++i) rekidai_koukou.koukou_stage_top10[r].time[s][i] = NO_BEST_TIME;
    rekidai_koukou.koukou_course_record[r].time = NO_RACE_TIME;
  }
}

// Each member of the result refers to an array of r, so r must outlive the result. Any track other
// than the two named ones, out-of-range values included, gets the 10000 m arrays.
koukou_track_top10 rekidai_koukou_track(rekidai_koukou_rec& r, int track) {
  switch (track) {
    case KTRACK_5000:
      return {r.top10_5000_time,  r.top10_5000_year,   r.top10_5000_month, r.top10_5000_day,
              r.top10_5000_runner, r.top10_5000_school, r.top10_5000_grade};
    case KTRACK_1500:
      return {r.top10_1500_time,  r.top10_1500_year,   r.top10_1500_month, r.top10_1500_day,
              r.top10_1500_runner, r.top10_1500_school, r.top10_1500_grade};
    default:
      return {r.top10_10000_time,  r.top10_10000_year,   r.top10_10000_month, r.top10_10000_day,
              r.top10_10000_runner, r.top10_10000_school, r.top10_10000_grade};
  }
}

// ---- text helpers -----------------------------------------------------------

void nenpyou_line_set(nenpyou_line& line, int32_t tag, int32_t month, int32_t day, const char* text) {
  // A null text is stored as an empty string; cp932_copy is bounded by the size of the text field.
  line.tag = tag;
  line.month = month;
  line.day = day;
  cp932_copy(line.text, sizeof line.text, text ? text : "");
}

// A null source is handled as in nenpyou_line_set, and the copy is bounded by NAME_LEN.
void copy_name(char (&dst)[NAME_LEN], const char* src) { cp932_copy(dst, NAME_LEN, src ? src : ""); }
