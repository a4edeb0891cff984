// Game-wide state values: calendar, mode and screen, the player's schools,
// the holiday, the game_flags block, per-turn guards, page and tab positions
// of the screens, the kit handles the screens share and the constant tables
// filled at start-up. Everything here is a plain global.
#pragma once

#include <cstdint>

// ---- calendar and mode ------------------------------------------------------
extern int32_t game_year;   // 1 at a new game
extern int32_t game_month;  // 1..12
extern int32_t game_day;    // 5, 15 or 25
extern int32_t weather_class;  // 0 適温 .. 4 極寒
extern int32_t wind_class;     // 0 無風 .. 4 暴風
// Counts the dates the game has moved on in this run (not saved): what one
// turn has told the player is told apart from what the next one tells.
extern uint64_t turn_serial;
// 1 while a new game ages its runners and shows its choice pages: the growth
// routines show no limit-break messages then, and the runner lists grey the
// names (not saved).
extern int32_t new_game_setup;

enum game_mode_value : int32_t {
  MODE_TITLE = 0,
  MODE_QUIT = 1,
  MODE_RUNNING = 10,
  MODE_PROCESS_TURN = 55,
  MODE_WINDOW_GONE = -1,
};
enum game_screen_value : int32_t {
  SCREEN_MENU = 0,
  SCREEN_RUNNER = 1,
  SCREEN_SCHOOL = 2,
  SCREEN_NEWS = 3,
  SCREEN_LAST_RACE = 4,
  SCREEN_RECORDS = 5,
  SCREEN_HOLIDAY = 999,
};
extern int32_t game_mode;
extern int32_t game_screen;

extern int32_t player_univ;
extern int32_t player_koukou;
extern int32_t shown_univ;
extern int32_t shown_koukou;
extern int32_t shown_senshu_univ;
extern int32_t shown_senshu_koukou;
extern int32_t next_tsuusan_id;

extern int32_t vacation_active;
extern int32_t vacation_until_year;
extern int32_t vacation_until_month;

// Per-turn guards.
extern int32_t event_done_this_turn;
extern int32_t event_computed;
extern int32_t entry_screen_open;
extern uint8_t train_together_done;
extern uint8_t recruit_done;

extern int32_t player_univ_meisei_last;
extern double last_limit_offset;
extern int32_t load_failed;  // 1 = the last load found no usable save
extern int32_t save_failed;  // 1 = the last save did not complete (the old save is kept)

// ---- game_flags: one saved block of game-wide values --------------------------
constexpr int GAME_FLAG_COUNT = 1600;
extern int32_t game_flags[GAME_FLAG_COUNT];
enum game_flag_slot : int {
  GF_LIFETIME_INCOME = 0,
  GF_MEISHOU_BONUS_KOUKOU = 1,
  GF_RESULT_PAGE2 = 2,
  GF_EASY_START = 3,
  GF_RIJIKAI_ONEDARI_TOTAL = 4,
  GF_OBKAI_ONEDARI_TOTAL = 5,
  GF_NEW_FORMULA_FLAG = 6,
  GF_COMPACT_LAST_DAT = 7,
  GF_AUTO_MODE = 9,
  GF_AUTO_TRAIN_TARGET = 10,
  GF_AUTO_RECRUIT_TARGET = 11,
  GF_NO_UNIV_COACHING = 12,
  GF_NO_KOUKOU_COACHING = 13,
  GF_NO_TRAIN_TOGETHER = 14,
  GF_NO_RECRUITING = 15,
  GF_SANDBOX_MODE = 16,
  GF_NENPYOUICHI_KANTOKUKEIREKI_SAVED = 17,
  GF_NOT_AFFILIATED = 18,
  GF_TAIKOUSEN_DIVISION = 100,       // + university: division 1..4
  GF_TAIKOUSEN_PLACE = 200,          // + university
  GF_TAIKOUSEN_POINTS = 300,         // + university
  GF_TAIKOUSEN_LAST_DIVISION = 400,  // + university
  GF_TAIKOUSEN_LAST_PLACE = 500,     // + university
  GF_TAIKOUSEN_LAST_POINTS = 600,    // + university
  GF_TAIKOUSEN_DIVISION_YEARS = 700, // + 100 x (division - 1) + university
  GF_TAIKOUSEN_WINS = 1100,          // + university
  GF_TAIKOUSEN_BEST = 1200,          // + university: division x 10000 + place; 0 = none
};

// ---- screen state: page and tab positions reopened after a load ----------------
extern int32_t runner_screen_tab;           // 0 high-school runner, 1 university runner
extern int32_t school_screen_tab;           // 0 high school, 1 university
extern int32_t school_screen_facilities;    // 1 = the university page lists the facilities
extern int32_t runner_screen_koukou_page;   // 0..87
extern int32_t school_screen_koukou_page;   // 0..87
extern int32_t runner_screen_univ_page;     // 0..1
extern int32_t runner_screen_runner_page;   // 0..1
extern int32_t school_screen_univ_page;     // 0..1
extern int32_t school_screen_runner_page;   // 0..1
extern int32_t roster_sort_key;
extern int32_t best_or_latest;
// Every university runner list (rosters, entry lists, the camp list): 1 = two
// pages of 20 rows, 0 = one page of 40 rows; the page shown while paged.
extern int32_t roster_twenty_rows;
extern int32_t roster_page;
extern int32_t records_screen_univ;         // 0 high-school records, 1 university records
extern int32_t records_screen_category;
extern int32_t graduates_univ;
extern int32_t graduates_year;
extern int32_t graduates_selected;
extern int32_t last_view_stage;
extern int32_t last_view_row;
extern int32_t last_view_mode;
extern int32_t last_view_page_team;
extern int32_t last_view_page_runner;
extern int32_t last_view_page_span;
extern int32_t last_view_span_from;
extern int32_t last_view_span_to;
extern int32_t last_view_univ;
extern int32_t last_view_row_univ[40];
extern int32_t last_view_page_first[160];
extern int32_t last_view_page_last[160];
extern int32_t yosen01_view_filter;
extern int32_t yosen01_view_filter_univ;
extern int32_t half03_view_filter;
extern int32_t half03_view_filter_univ;

// ---- kit handles and the last mouse read (never restored by a load) ------------
extern int32_t font40;
extern int32_t font24;
extern int32_t font16;  // the body font of every screen
extern int32_t font12;
extern int32_t hito_image;
extern int32_t hito16_image;
extern int32_t mouse_buttons;
extern int32_t mouse_x;
extern int32_t mouse_y;

// ---- constant tables and start-up values (never restored by a load) -----------
extern uint8_t window_mode;  // first byte of settei/windowmode.dat; 1 = windowed
extern char ability_letters[6][2];      // "S".."E" by rank_class
extern char weather_names[5][5];        // by weather_class
extern char wind_names[5][5];           // by wind_class
// The names of a weather or wind class; a class out of range reads as the first.
inline const char* weather_label(int c) { return weather_names[c >= 0 && c <= 4 ? c : 0]; }
inline const char* wind_label(int c) { return wind_names[c >= 0 && c <= 4 ? c : 0]; }
extern int32_t suited_distance_km[251];  // km by distance-aptitude index 0..250
// Fills the constant tables above (they are also filled before main runs; start-up
// may call this again).
void fill_world_constant_tables();
