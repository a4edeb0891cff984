// The world: fixed global tables of records, side arrays by runner or team id,
// the all-time records and the shared sort scratch. Everything lives in static
// storage for the whole run; records are addressed by index, never by pointer
// kept across calls. Never copy a table or a record onto the stack.
#pragma once

#include <cstdint>

#include "world/game_state.h"
#include "world/records.h"

// ---- main tables ----------------------------------------------------------------
extern senshu_univ_rec senshu_univ_table[SENSHU_UNIV_COUNT];
extern senshu_koukou_rec senshu_koukou_table[SENSHU_KOUKOU_COUNT];
extern univ_rec univ_table[UNIV_COUNT];
extern koukou_rec koukou_table[KOUKOU_COUNT];
extern area_rec todoufuken_table[TODOUFUKEN_COUNT];
extern area_rec tiku_table[TIKU_COUNT];
extern facility_kind facility_table[FACILITY_ROWS];
// The high-school record of each university runner as he entered university.
extern senshu_koukou_rec senshu_univ_koukou_era_table[SENSHU_UNIV_COUNT];
// The runners and teams as of the previous edition being viewed.
extern senshu_univ_rec last_senshu_univ_table[SENSHU_UNIV_COUNT];
extern univ_rec last_univ_table[UNIV_COUNT];
// Work copies of the participants of the high-school relay being run.
extern koukou_rec race_koukou_table[RACE_KOUKOU_SLOTS];
extern senshu_koukou_rec race_senshu_koukou_table[RACE_SENSHU_KOUKOU_SLOTS];
// A high-school relay writes the snapshot of its field straight from the
// world's tables; the two work copies above are filled from the day's last
// snapshot only when the day's events end or a save reads them. While that
// fill is due this points at it. Whatever replaces the copies (a load, a
// previous edition read, a new world) drops it.
extern void (*race_tables_fill_due)();
// Runs the fill that is due, if any.
void race_tables_settle();
// Graduates browser buffers.
extern senshu_univ_rec graduate_view_buf[10];
extern senshu_univ_rec graduate_read_buf;
extern senshu_koukou_rec graduate_view_koukou_buf[10];
extern senshu_koukou_rec graduate_read_koukou_buf;

// Facility rows handed out at a new game.
enum facility_row : int {
  FACILITY_RYOU_FIRST = 0,  // rows 0..3: dormitories, at most one per university
  FACILITY_RYOU_LAST = 3,
  FACILITY_SCHEME_FIRST = 4,  // rows 4..6: admission schemes
  FACILITY_SCHEME_LAST = 6,
  FACILITY_KANRI_EIYOUSHI = 7,
  FACILITY_SPORTS_TRAINER = 8,
  FACILITY_SCOUT = 9,
  FACILITY_CROSSCOUNTRY_COURSE = 10,
  FACILITY_GASSHUKUJO = 11,
  FACILITY_DEFINED_ROWS = 12,
};

// ---- side arrays ----------------------------------------------------------------
extern int32_t seichou_pattern[SENSHU_UNIV_COUNT];    // growth pattern 0..19
extern int32_t tokkun_type[SENSHU_UNIV_COUNT];        // special training 0 none, 1..10
extern int32_t ekiden01_assigned[SENSHU_UNIV_COUNT];  // placed in the computer's ekiden01 order
extern int32_t univ_row_order[SENSHU_UNIV_COUNT];     // runner ids in the current row order
extern int32_t list_row_ids[40];                      // runner id of each list row; -1 = empty
extern int32_t meisei_points[40];                     // fame points by finishing place
constexpr int32_t meisei_ceiling = 2147480000;       // no fame grows past it
extern int32_t pack_leader_ids[SENSHU_UNIV_COUNT + 1];  // by pack number 1..1600; -1 = no pack
extern int32_t nenpyouichi_senshu_univ[SENSHU_UNIV_COUNT];
extern int32_t nenpyouichi_senshu_koukou[SENSHU_KOUKOU_COUNT];
extern int32_t nenpyouichi_univ[UNIV_COUNT];
extern int32_t nenpyouichi_koukou[KOUKOU_COUNT];
extern int32_t nenpyouichi_ekiden;
extern int32_t nenpyouichi_ekiden_koukou;
extern int32_t nenpyouichi_inkare;
extern int32_t nenpyouichi_kantokukeireki;  // kept through the save in game_flags slot 17
extern int32_t train_together_recent[5];    // newest first; -1 = none
extern int32_t recruit_recent[5];
extern int32_t yosenkoukou_computed[TODOUFUKEN_COUNT];
extern int32_t tikutaikai_computed[TIKU_COUNT];
extern int32_t race_runner_list[RACE_SENSHU_KOUKOU_SLOTS];
extern int32_t race_school_list[RACE_KOUKOU_SLOTS];
extern int32_t last_race_runner_list[RACE_SENSHU_KOUKOU_SLOTS];
extern int32_t last_race_school_list[RACE_KOUKOU_SLOTS];

// Uniform colours (kept in their own settings files, not in the save):
// [component][team], components in file order.
enum unicolor_component : int { UC_R1 = 0, UC_G1, UC_B1, UC_R2, UC_G2, UC_B2, UC_COMPONENTS };
extern int32_t unicolor[UC_COMPONENTS][UNIV_COUNT];
extern int32_t unicolor_koukou[UC_COMPONENTS][KOUKOU_COUNT];

// ---- course and race-view state of the university relays (saved as it stands) ----
extern int32_t race_stage_count;
extern double course_elevation[MAX_STAGES][MAX_ROWS];
extern int32_t course_rows[MAX_STAGES];
extern int32_t last_race_year;
extern int32_t last_race_stage_count;
extern double last_course_elevation[MAX_STAGES][MAX_ROWS];
extern int32_t last_course_rows[MAX_STAGES];
extern int32_t last_race_weather;
extern int32_t last_race_wind;
extern double course_altitude[MAX_STAGES][MAX_ROWS];
extern int32_t km_mark_x[MAX_STAGES][30];
extern int32_t stage_end_x[MAX_STAGES];
extern int32_t team_x[UNIV_COUNT];
extern double team_distance[UNIV_COUNT];
extern int32_t team_place_now[UNIV_COUNT];
extern int32_t team_finished[UNIV_COUNT];
extern int32_t team_stage_now[UNIV_COUNT];
extern int32_t finished_count;
extern double replay_time;
extern int32_t replay_speed_level;
extern int32_t replay_paused;
extern int32_t course_px_per_row;  // 5 from program start
extern int32_t kukan_shin_flags[MAX_STAGES];
extern int32_t taikai_shin_flag;
extern int32_t last_kukan_shin_flags[MAX_STAGES];
extern int32_t last_taikai_shin_flag;

// ---- sort scratch (meaningful only inside one ranking) --------------------------
extern int32_t univ_sort_ids[SENSHU_UNIV_COUNT];
extern double univ_sort_keys[SENSHU_UNIV_COUNT];
extern int32_t koukou_sort_ids[SENSHU_KOUKOU_COUNT];
extern double koukou_sort_keys[SENSHU_KOUKOU_COUNT];
extern int32_t univ_finish_order[UNIV_COUNT];
extern double univ_team_sort_keys[UNIV_COUNT];

// ---- all-time records -----------------------------------------------------------
extern rekidai_univ_freshman_entry rekidai_univ_freshman[3];              // 5000, 10000, half
extern rekidai_univ_freshman_stage_entry rekidai_univ_freshman_stage[3];  // ekiden01, 10, 11
extern rekidai_univ_top10_entry rekidai_univ_top10[3];                    // 5000, 10000, half
extern rekidai_univ_stage_top10_entry rekidai_univ_stage_top10[3];        // ekiden01, 10, 11
extern rekidai_univ_course_record rekidai_univ_course_records[3];         // ekiden01, 10, 11
extern rekidai_koukou_rec rekidai_koukou;

// Sets every all-time table to its empty state (times to their no-time values:
// 59940 for best times, 360001 for course records and the first-year stage
// records; names empty, dates and grades 0); the new game calls it.
void rekidai_reset();
