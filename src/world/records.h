// Byte-exact records of the world. Every record here is also a file format
// (the save, the previous-edition files, the graduates archive and the
// history files hold whole records), so every field has a fixed offset and
// every padding byte is an explicit member that whole-record copies carry.
// Only fixed-width types: int32_t, double, char arrays.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(double) == 8 && alignof(double) == 8, "the record layouts need 8-aligned doubles");
static_assert(sizeof(int32_t) == 4 && alignof(int32_t) == 4, "the record layouts need 4-aligned int32");
#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the files are little-endian images");
#endif

// ---- counts and sizes ---------------------------------------------------------
constexpr int UNIV_COUNT = 40;
constexpr int KOUKOU_COUNT = 1741;
constexpr int TODOUFUKEN_COUNT = 47;
constexpr int TIKU_COUNT = 11;
constexpr int SENSHU_UNIV_COUNT = 1600;
constexpr int SENSHU_KOUKOU_COUNT = 26115;
constexpr int SENSHU_PER_UNIV = 40;
constexpr int SENSHU_PER_KOUKOU = 15;
constexpr int FACILITY_ROWS = 100;
constexpr int RACE_KOUKOU_SLOTS = 179;          // schools of one high-school relay
constexpr int RACE_SENSHU_KOUKOU_SLOTS = 2685;  // 15 runner slots per school slot
constexpr int MAX_STAGES = 20;                  // kukan of one relay
constexpr int MAX_ROWS = 300;                   // 100 m rows of one stage
constexpr int NAME_LEN = 13;                    // 12 bytes of CP932 text + NUL
constexpr int MEMO_LEN = 81;
constexpr int HISTORY_EDITIONS = 100;

// ---- no-time and not-entered values --------------------------------------------
constexpr int32_t NO_BEST_TIME = 59940;          // no best time (int32 seconds)
constexpr double NO_BEST_TIME_F = 59940.0;       // the same in double fields
constexpr int32_t NO_RACE_TIME = 360001;         // no race time or total (int32)
constexpr double NO_RACE_TIME_F = 360001.0;      // the same in double fields
constexpr double NOT_RUNNING_KEY = 3600001.0;    // sort key of a team or runner not running
constexpr int32_t NOT_RUN = -1;                  // places, stages, entries, list ids
// A university's own first-year stage record (univ_rec.freshman_stage_records)
// that nobody has set yet, like its other stage records.
constexpr int32_t FRESHMAN_STAGE_NO_TIME = NO_BEST_TIME;
// The all-time first-year stage record (rekidai_univ_freshman_stage) that nobody
// has set yet: the new game, the relays and the records screens all use 360001.
constexpr int32_t REKIDAI_FRESHMAN_STAGE_NO_TIME = NO_RACE_TIME;
// A record (a total or a stage record) nobody has set yet: year 0 or a no-time
// value. The record pages draw it as an empty row.
constexpr bool record_never_set(int32_t year, int32_t seconds) {
  return year == 0 || seconds == NO_BEST_TIME || seconds == NO_RACE_TIME;
}

// University race kinds in the order of the runner's race history.
enum univ_race_kind : int {
  URACE_EKIDEN01 = 0,
  URACE_EKIDEN10 = 1,
  URACE_EKIDEN11 = 2,
  URACE_YOSEN01 = 3,
  URACE_YOSEN11 = 4,
  URACE_HALF03 = 5,
  URACE_KINDS = 6,
};
// Relays of the per-relay blocks of a university (ekiden_totals, best_totals,
// stage records): the first three kinds above. race_place_history has five
// blocks (the relays and the two qualifiers).
constexpr int UNIV_RELAYS = 3;
constexpr int UNIV_PLACE_HISTORY_KINDS = 5;
// Track events of team and freshman records and of the all-time tables.
enum univ_track_kind : int { UTRACK_5000 = 0, UTRACK_10000 = 1, UTRACK_HALF = 2 };

// High-school relays in the order of every per-relay block of the records.
enum koukou_relay_kind : int {
  KRELAY_EKIDENKOUKOU = 0,
  KRELAY_EKIDENIMA = 1,
  KRELAY_YOSENKOUKOU = 2,
  KRELAY_TIKUTAIKAI = 3,
  KRELAY_KINDS = 4,
};
// High-school track events in record order (team, area and all-time records).
enum koukou_track_kind : int { KTRACK_5000 = 0, KTRACK_1500 = 1, KTRACK_10000 = 2 };

// ==== university runner =========================================================

// One race kind of a university runner's history, by grade - 1.
struct univ_race_history_entry {
  int32_t place[4];           // 0-based; -1 = did not run
  double time[4];             // seconds; 360001 = none
  int32_t stage_or_entry[4];  // relays: stage run (0-based); others: 0 entered; -1 = not entered
};
static_assert(sizeof(univ_race_history_entry) == 64);
static_assert(offsetof(univ_race_history_entry, time) == 16);
static_assert(offsetof(univ_race_history_entry, stage_or_entry) == 48);

// One inter-college league event (5000 m, 10000 m, half), by grade - 1.
struct taikousen_entry {
  int32_t taikousen_result[4];  // division x 10000 + place; -1 = none
  double taikousen_time[4];     // 360001 = none
};
static_assert(sizeof(taikousen_entry) == 48);

// Training targets of a university runner (senshu_univ_rec.training_target).
constexpr int32_t training_target_track5000 = 1500;
constexpr int32_t training_target_track10000 = 1565;
constexpr int32_t training_target_road23 = 1650;

struct senshu_univ_rec {
  int32_t tsuusan_id;
  char name[NAME_LEN];
  char pad_17[3];
  int32_t univ_id;
  int32_t grad_year;
  int32_t grade;  // 1..4; 0 = free slot
  char memo[MEMO_LEN];
  char pad_113[7];
  double curve_a;
  double curve_b;
  int32_t training_target;
  // race work
  int32_t running;
  double base_speed;
  double row_time;
  double stage_elapsed;
  int32_t pack_id;
  int32_t breakaway;
  int32_t dropped;
  int32_t breakaway_row;
  int32_t dropped_row;
  int32_t pack_leader;
  double fade_debt;
  // history
  univ_race_history_entry race_history[URACE_KINDS];
  taikousen_entry taikousen[3];
  int32_t camp_flag;
  int32_t half_entry;
  int32_t entry_5000;
  int32_t entry_10000;
  char reserved_744[8];
  double meet_time;
  int32_t meet_place;
  char pad_764[4];
  // per-row logs of the year's relay stage, [grade - 1][row]
  double stage_times[4][MAX_ROWS];
  double wind_terms[4][MAX_ROWS];
  double heat_terms[4][MAX_ROWS];
  double cold_terms[4][MAX_ROWS];
  int32_t pack_states[4][MAX_ROWS];
  int32_t breakaway_states[4][MAX_ROWS];
  int32_t dropped_states[4][MAX_ROWS];
  int32_t speed_rank;
  int32_t stamina_rank;
  int32_t growth_base;
  int32_t best_5000;
  int32_t best_10000;
  int32_t best_half;
  int32_t latest_5000;
  int32_t latest_10000;
  int32_t latest_half;
  int32_t tenacity;
  int32_t spurt;
  int32_t theory_times[5];     // 5000 m, 10000 m, half, 1500 m, marathon
  int32_t record_dates[6][3];  // best 5000/10000/half, latest 5000/10000/half
  double spare_f64[3];
  int32_t entrance_5000;
  char pad_53732[4];
  double limit_offset;
  int32_t limit_breaks;
  int32_t limit_hits;
  int32_t growth_steps;
  int32_t injured;
  int32_t fatigue;
  int32_t recovery;
  int32_t stability;
  int32_t condition;
  int32_t condition_dir;
  int32_t temper;
  int32_t charisma;
  int32_t wind_res;
  int32_t heat_res;
  int32_t cold_res;
  int32_t uphill;
  int32_t downhill;
  int32_t solo;
  char pad_53812[4];
};

// ==== high-school runner ========================================================

struct senshu_koukou_rec {
  char reserved_0[28];
  int32_t self_id;
  int32_t allotted_univ;  // -1 = none
  int32_t allotted_slot;  // -1 = none
  char name[NAME_LEN];
  char pad_53[3];
  int32_t koukou_id;  // -1 in the high-school record of a runner without one
  int32_t grad_year;
  int32_t grade;  // 1..3; 0 = free slot
  char memo[MEMO_LEN];
  char pad_149[3];
  double curve_a;
  double curve_b;
  int32_t aptitude_target;
  int32_t train_together_count;
  int32_t train_together_growth;
  int32_t friendship;
  // race work
  int32_t running;
  char pad_188[4];
  double base_speed;
  double row_time;
  double stage_elapsed;
  int32_t pack_id;
  int32_t breakaway;
  int32_t dropped;
  int32_t breakaway_row;
  int32_t dropped_row;
  int32_t pack_leader;
  double fade_debt;
  // relay history by grade - 1 (flat: a sub-record would not fit the layout)
  int32_t ekidenkoukou_place[3];
  char pad_260[4];
  double ekidenkoukou_time[3];
  int32_t ekidenkoukou_stage[3];
  int32_t ekidenima_place[3];
  double ekidenima_time[3];
  int32_t ekidenima_stage[3];
  int32_t yosenkoukou_place[3];
  double yosenkoukou_time[3];
  int32_t yosenkoukou_stage[3];
  int32_t tikutaikai_place[3];
  double tikutaikai_time[3];
  int32_t tikutaikai_stage[3];
  int32_t zentai_5000_place[3];
  double zentai_5000_time[3];
  int32_t zentai_1500_place[3];
  char pad_492[4];
  double zentai_1500_time[3];
  int32_t entry_10000;
  int32_t entry_5000;
  int32_t entry_1500;
  char pad_532[4];
  double meet_time;
  int32_t meet_place;
  char pad_548[4];
  double stage_times[3][MAX_ROWS];
  int32_t pack_states[3][MAX_ROWS];
  int32_t breakaway_states[3][MAX_ROWS];
  int32_t dropped_states[3][MAX_ROWS];
  int32_t speed_rank;
  int32_t stamina_rank;
  int32_t growth_base;
  char pad_18564[4];
  double entrance_1500;
  double best_5000;   // 59940.0 = none
  double best_1500;
  double best_10000;  // 59940.0 = none
  int32_t record_dates[3][3];  // best 5000, best 1500, best 10000
  char pad_18636[4];
  double limit_offset;
  int32_t limit_breaks;
  int32_t limit_hits;
  int32_t growth_steps;
  int32_t injured;
  int32_t fatigue;
  int32_t recovery;
  int32_t stability;
  int32_t condition;
  int32_t condition_dir;
  int32_t temper;
  int32_t charisma;
  int32_t wind_res;
  int32_t heat_res;
  int32_t cold_res;
  int32_t uphill;
  int32_t downhill;
  int32_t solo;
  char pad_18716[4];
};

// The relay history of a high-school runner by relay kind (record order).
struct koukou_relay_history {
  int32_t* place;  // [3]
  double* time;    // [3]
  int32_t* stage;  // [3]
};
inline koukou_relay_history koukou_history(senshu_koukou_rec& r, int relay) {
  switch (relay) {
    case KRELAY_EKIDENKOUKOU: return {r.ekidenkoukou_place, r.ekidenkoukou_time, r.ekidenkoukou_stage};
    case KRELAY_EKIDENIMA: return {r.ekidenima_place, r.ekidenima_time, r.ekidenima_stage};
    case KRELAY_YOSENKOUKOU: return {r.yosenkoukou_place, r.yosenkoukou_time, r.yosenkoukou_stage};
    default: return {r.tikutaikai_place, r.tikutaikai_time, r.tikutaikai_stage};
  }
}

// ==== teams =====================================================================

struct race_place_history_entry {
  int32_t place[HISTORY_EDITIONS];  // index 0 = most recent; -1 = not run
  double total[HISTORY_EDITIONS];   // 360001 = none
};
static_assert(sizeof(race_place_history_entry) == 1200);
static_assert(offsetof(race_place_history_entry, total) == 400);

struct ekiden_totals_entry {
  int32_t wins;
  int32_t appearances;
  int32_t best_place;  // 0-based; 98 (or 998) for none yet
};
static_assert(sizeof(ekiden_totals_entry) == 12);

struct stage_records_entry {
  int32_t time[MAX_STAGES];  // 59940 = none
  int32_t year[MAX_STAGES];
  char runner[MAX_STAGES][NAME_LEN];
  int32_t grade[MAX_STAGES];
};
static_assert(sizeof(stage_records_entry) == 500);
static_assert(offsetof(stage_records_entry, runner) == 160);
static_assert(offsetof(stage_records_entry, grade) == 420);

struct univ_team_record {
  int32_t time;
  int32_t year, month, day;
  char runner[NAME_LEN];
  char pad_29[3];
  int32_t grade;
};
static_assert(sizeof(univ_team_record) == 36);
static_assert(offsetof(univ_team_record, grade) == 32);

struct univ_freshman_record {
  int32_t time;
  int32_t year, month, day;
  char runner[NAME_LEN];
  char pad_29[3];
};
static_assert(sizeof(univ_freshman_record) == 32);

struct freshman_stage_records_entry {
  int32_t time[MAX_STAGES];
  int32_t year[MAX_STAGES];
  char runner[MAX_STAGES][NAME_LEN];
};
static_assert(sizeof(freshman_stage_records_entry) == 420);

struct koukou_team_record {
  double time;
  int32_t year, month, day;
  char runner[NAME_LEN];
  char pad_33[3];
  int32_t grade;
};
static_assert(sizeof(koukou_team_record) == 40);
static_assert(offsetof(koukou_team_record, runner) == 20);
static_assert(offsetof(koukou_team_record, grade) == 36);

struct univ_rec {
  char reserved_0[20];
  int32_t meishou_bonus;
  char name[NAME_LEN];
  char pad_37[3];
  int32_t coach_salary;
  int32_t funds;
  int32_t rijikai_left;
  int32_t obkai_left;
  int32_t rijikai_yearly;
  int32_t obkai_yearly;
  int32_t meisei;
  int32_t ikuseiryoku;
  int32_t target_place;
  int32_t camp_days;
  race_place_history_entry race_place_history[UNIV_PLACE_HISTORY_KINDS];
  ekiden_totals_entry ekiden_totals[UNIV_RELAYS];
  int32_t best_totals[UNIV_RELAYS];
  int32_t best_total_years[UNIV_RELAYS];
  stage_records_entry stage_records[UNIV_RELAYS];
  univ_team_record team_records[3];
  univ_freshman_record freshman_records[3];
  freshman_stage_records_entry freshman_stage_records[UNIV_RELAYS];
  int32_t in_ekiden01;
  int32_t in_ekiden10;
  int32_t in_ekiden11;
  int32_t in_yosen01;
  int32_t in_yosen11;
  int32_t seed_ekiden01;
  int32_t seed_ekiden11;
  char pad_9132[4];
  double race_total;
  double row_times[MAX_STAGES][MAX_ROWS];  // [stage][row]; 360001 = not run
};

struct koukou_rec {
  char reserved_0[20];
  int32_t meishou_bonus;
  char reserved_24[24];
  int32_t todoufuken_id;
  char name[NAME_LEN];
  char pad_65[3];
  int32_t meisei;
  int32_t ikuseiryoku;
  int32_t target_place;
  race_place_history_entry race_place_history[KRELAY_KINDS];
  ekiden_totals_entry ekiden_totals[KRELAY_KINDS];
  int32_t best_totals[KRELAY_KINDS];
  int32_t best_total_years[KRELAY_KINDS];
  stage_records_entry stage_records[KRELAY_KINDS];
  koukou_team_record team_records[3];  // 5000 m, 1500 m, 10000 m
  int32_t meisei_rank_national;
  int32_t meisei_rank_todoufuken;
  int32_t top7_rank_national[3];  // 1500, 5000, 10000 m
  int32_t top7_average[3];
  int32_t top7_rank_todoufuken[3];
  int32_t in_ekidenkoukou;
  int32_t in_ekidenima;
  int32_t in_tikutaikai;
  int32_t tiku_representative;
  char pad_7140[4];
  double race_total;
  double row_times[MAX_STAGES][MAX_ROWS];
};

// ==== prefectures and regions ===================================================

struct area_stage_records_entry {
  int32_t time[MAX_STAGES];  // 59940 = none
  int32_t year[MAX_STAGES];
  char runner[MAX_STAGES][NAME_LEN];
  char school[MAX_STAGES][NAME_LEN];
  int32_t grade[MAX_STAGES];
};
static_assert(sizeof(area_stage_records_entry) == 760);
static_assert(offsetof(area_stage_records_entry, school) == 420);
static_assert(offsetof(area_stage_records_entry, grade) == 680);

struct area_track_record {
  double time;  // 59940.0 = none
  int32_t year, month, day;
  char runner[NAME_LEN];
  char school[NAME_LEN];
  char pad_46[2];
  int32_t grade;
  char pad_52[4];
};
static_assert(sizeof(area_track_record) == 56);
static_assert(offsetof(area_track_record, school) == 33);
static_assert(offsetof(area_track_record, grade) == 48);

// Course (meet) records and stage records of an area, by this index:
enum area_course_kind : int { ACOURSE_EKIDENKOUKOU = 0, ACOURSE_EKIDENIMA = 1, ACOURSE_OWN_MEET = 2 };

struct area_rec {
  char reserved_0[26];
  char name[NAME_LEN];
  char pad_39[1];
  int32_t tiku_id;
  char area_history_names[HISTORY_EDITIONS][NAME_LEN];
  int32_t area_history_places[HISTORY_EDITIONS];
  double area_history_totals[HISTORY_EDITIONS];
  int32_t area_history_counts[4];
  int32_t course_records_time[3];  // 360001 = none
  int32_t course_records_year[3];
  char course_records_school[3][NAME_LEN];
  char pad_2623[1];
  area_stage_records_entry stage_records[3];
  area_track_record track_records[3];  // 5000 m, 1500 m, 10000 m
};

// ==== facilities ================================================================

struct facility_kind {
  int32_t owned[UNIV_COUNT];
  char name[101];
  char description[3][101];
  int32_t ikusei_kouka;
  int32_t scout_kouka;
  int32_t hirou_kaifuku_kouka;
  int32_t hanbai_kakaku;
  int32_t nen_ijihi;
  int32_t bought_year[UNIV_COUNT];
  int32_t yuukou_nensuu;
};

// ==== all-time records ==========================================================
// The university tables are separate variables; the save writes them member
// by member (see save_load.cpp), so their in-memory padding is not part of a file.

struct rekidai_univ_freshman_entry {
  int32_t time;  // 59940 = none
  int32_t year, month, day;
  char runner[NAME_LEN];
  char univ[NAME_LEN];
};
struct rekidai_univ_freshman_stage_entry {
  int32_t time[MAX_STAGES];  // REKIDAI_FRESHMAN_STAGE_NO_TIME = none
  int32_t year[MAX_STAGES];
  char runner[MAX_STAGES][NAME_LEN];
  char univ[MAX_STAGES][NAME_LEN];
};
struct rekidai_univ_top10_entry {
  int32_t time[10];  // ascending; 59940 = empty
  int32_t year[10], month[10], day[10];
  char runner[10][NAME_LEN];
  char univ[10][NAME_LEN];
  int32_t grade[10];
};
struct rekidai_univ_stage_top10_entry {
  int32_t time[MAX_STAGES][10];  // [stage][0] is the stage record
  int32_t year[MAX_STAGES][10];
  char runner[MAX_STAGES][10][NAME_LEN];
  char univ[MAX_STAGES][10][NAME_LEN];
  int32_t grade[MAX_STAGES][10];
};
struct rekidai_univ_course_record {
  int32_t time;  // team total; 360001 = none
  int32_t year;
  char univ[NAME_LEN];
};

struct koukou_stage_top10_entry {
  int32_t time[MAX_STAGES][10];
  int32_t year[MAX_STAGES][10];
  char runner[MAX_STAGES][10][NAME_LEN];
  char school[MAX_STAGES][10][NAME_LEN];
  int32_t grade[MAX_STAGES][10];
};
static_assert(sizeof(koukou_stage_top10_entry) == 7600);

struct koukou_course_record_entry {
  int32_t time;  // 360001 = none
  int32_t year;
  char school[NAME_LEN];
  char pad_21[3];
};
static_assert(sizeof(koukou_course_record_entry) == 24);

// The high-school all-time records, one block. The three track top tens are
// flat members: as sub-records they would not match the stored layout.
struct rekidai_koukou_rec {
  double top10_5000_time[10];  // ascending; 59940.0 = empty
  int32_t top10_5000_year[10], top10_5000_month[10], top10_5000_day[10];
  char top10_5000_runner[10][NAME_LEN];
  char top10_5000_school[10][NAME_LEN];
  int32_t top10_5000_grade[10];
  char pad_500[4];
  double top10_1500_time[10];
  int32_t top10_1500_year[10], top10_1500_month[10], top10_1500_day[10];
  char top10_1500_runner[10][NAME_LEN];
  char top10_1500_school[10][NAME_LEN];
  int32_t top10_1500_grade[10];
  char pad_1004[4];
  double top10_10000_time[10];
  int32_t top10_10000_year[10], top10_10000_month[10], top10_10000_day[10];
  char top10_10000_runner[10][NAME_LEN];
  char top10_10000_school[10][NAME_LEN];
  int32_t top10_10000_grade[10];
  koukou_stage_top10_entry koukou_stage_top10[2];    // ekidenkoukou, ekidenima
  koukou_course_record_entry koukou_course_record[2];  // ekidenkoukou, ekidenima
  char pad_16756[4];
};

// One track top ten of rekidai_koukou by koukou_track_kind.
struct koukou_track_top10 {
  double* time;  // [10]
  int32_t* year;
  int32_t* month;
  int32_t* day;
  char (*runner)[NAME_LEN];
  char (*school)[NAME_LEN];
  int32_t* grade;
};
koukou_track_top10 rekidai_koukou_track(rekidai_koukou_rec& r, int track);

// ==== layout checks ==============================================================
#define QV_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)

static_assert(sizeof(senshu_univ_rec) == 53816);
QV_AT(senshu_univ_rec, name, 4);
QV_AT(senshu_univ_rec, univ_id, 20);
QV_AT(senshu_univ_rec, grade, 28);
QV_AT(senshu_univ_rec, memo, 32);
QV_AT(senshu_univ_rec, curve_a, 120);
QV_AT(senshu_univ_rec, training_target, 136);
QV_AT(senshu_univ_rec, running, 140);
QV_AT(senshu_univ_rec, base_speed, 144);
QV_AT(senshu_univ_rec, pack_id, 168);
QV_AT(senshu_univ_rec, pack_leader, 188);
QV_AT(senshu_univ_rec, fade_debt, 192);
QV_AT(senshu_univ_rec, race_history, 200);
QV_AT(senshu_univ_rec, taikousen, 584);
QV_AT(senshu_univ_rec, camp_flag, 728);
QV_AT(senshu_univ_rec, reserved_744, 744);
QV_AT(senshu_univ_rec, meet_time, 752);
QV_AT(senshu_univ_rec, meet_place, 760);
QV_AT(senshu_univ_rec, stage_times, 768);
QV_AT(senshu_univ_rec, wind_terms, 10368);
QV_AT(senshu_univ_rec, heat_terms, 19968);
QV_AT(senshu_univ_rec, cold_terms, 29568);
QV_AT(senshu_univ_rec, pack_states, 39168);
QV_AT(senshu_univ_rec, breakaway_states, 43968);
QV_AT(senshu_univ_rec, dropped_states, 48768);
QV_AT(senshu_univ_rec, speed_rank, 53568);
QV_AT(senshu_univ_rec, best_5000, 53580);
QV_AT(senshu_univ_rec, latest_half, 53600);
QV_AT(senshu_univ_rec, tenacity, 53604);
QV_AT(senshu_univ_rec, spurt, 53608);
QV_AT(senshu_univ_rec, theory_times, 53612);
QV_AT(senshu_univ_rec, record_dates, 53632);
QV_AT(senshu_univ_rec, spare_f64, 53704);
QV_AT(senshu_univ_rec, entrance_5000, 53728);
QV_AT(senshu_univ_rec, limit_offset, 53736);
QV_AT(senshu_univ_rec, limit_breaks, 53744);
QV_AT(senshu_univ_rec, injured, 53756);
QV_AT(senshu_univ_rec, recovery, 53764);
QV_AT(senshu_univ_rec, condition_dir, 53776);
QV_AT(senshu_univ_rec, temper, 53780);
QV_AT(senshu_univ_rec, solo, 53808);
QV_AT(senshu_univ_rec, pad_53812, 53812);

static_assert(sizeof(senshu_koukou_rec) == 18720);
QV_AT(senshu_koukou_rec, self_id, 28);
QV_AT(senshu_koukou_rec, allotted_univ, 32);
QV_AT(senshu_koukou_rec, name, 40);
QV_AT(senshu_koukou_rec, koukou_id, 56);
QV_AT(senshu_koukou_rec, grade, 64);
QV_AT(senshu_koukou_rec, memo, 68);
QV_AT(senshu_koukou_rec, curve_a, 152);
QV_AT(senshu_koukou_rec, aptitude_target, 168);
QV_AT(senshu_koukou_rec, friendship, 180);
QV_AT(senshu_koukou_rec, running, 184);
QV_AT(senshu_koukou_rec, base_speed, 192);
QV_AT(senshu_koukou_rec, pack_id, 216);
QV_AT(senshu_koukou_rec, fade_debt, 240);
QV_AT(senshu_koukou_rec, ekidenkoukou_place, 248);
QV_AT(senshu_koukou_rec, ekidenkoukou_time, 264);
QV_AT(senshu_koukou_rec, ekidenkoukou_stage, 288);
QV_AT(senshu_koukou_rec, ekidenima_place, 300);
QV_AT(senshu_koukou_rec, ekidenima_time, 312);
QV_AT(senshu_koukou_rec, ekidenima_stage, 336);
QV_AT(senshu_koukou_rec, yosenkoukou_place, 348);
QV_AT(senshu_koukou_rec, yosenkoukou_time, 360);
QV_AT(senshu_koukou_rec, yosenkoukou_stage, 384);
QV_AT(senshu_koukou_rec, tikutaikai_place, 396);
QV_AT(senshu_koukou_rec, tikutaikai_time, 408);
QV_AT(senshu_koukou_rec, tikutaikai_stage, 432);
QV_AT(senshu_koukou_rec, zentai_5000_place, 444);
QV_AT(senshu_koukou_rec, zentai_5000_time, 456);
QV_AT(senshu_koukou_rec, zentai_1500_place, 480);
QV_AT(senshu_koukou_rec, zentai_1500_time, 496);
QV_AT(senshu_koukou_rec, entry_10000, 520);
QV_AT(senshu_koukou_rec, entry_1500, 528);
QV_AT(senshu_koukou_rec, meet_time, 536);
QV_AT(senshu_koukou_rec, meet_place, 544);
QV_AT(senshu_koukou_rec, stage_times, 552);
QV_AT(senshu_koukou_rec, pack_states, 7752);
QV_AT(senshu_koukou_rec, breakaway_states, 11352);
QV_AT(senshu_koukou_rec, dropped_states, 14952);
QV_AT(senshu_koukou_rec, speed_rank, 18552);
QV_AT(senshu_koukou_rec, growth_base, 18560);
QV_AT(senshu_koukou_rec, entrance_1500, 18568);
QV_AT(senshu_koukou_rec, best_5000, 18576);
QV_AT(senshu_koukou_rec, best_1500, 18584);
QV_AT(senshu_koukou_rec, best_10000, 18592);
QV_AT(senshu_koukou_rec, record_dates, 18600);
QV_AT(senshu_koukou_rec, limit_offset, 18640);
QV_AT(senshu_koukou_rec, limit_breaks, 18648);
QV_AT(senshu_koukou_rec, injured, 18660);
QV_AT(senshu_koukou_rec, recovery, 18668);
QV_AT(senshu_koukou_rec, temper, 18684);
QV_AT(senshu_koukou_rec, solo, 18712);
QV_AT(senshu_koukou_rec, pad_18716, 18716);

static_assert(sizeof(univ_rec) == 57144);
QV_AT(univ_rec, meishou_bonus, 20);
QV_AT(univ_rec, name, 24);
QV_AT(univ_rec, coach_salary, 40);
QV_AT(univ_rec, obkai_yearly, 60);
QV_AT(univ_rec, meisei, 64);
QV_AT(univ_rec, camp_days, 76);
QV_AT(univ_rec, race_place_history, 80);
QV_AT(univ_rec, ekiden_totals, 6080);
QV_AT(univ_rec, best_totals, 6116);
QV_AT(univ_rec, best_total_years, 6128);
QV_AT(univ_rec, stage_records, 6140);
QV_AT(univ_rec, team_records, 7640);
QV_AT(univ_rec, freshman_records, 7748);
QV_AT(univ_rec, freshman_stage_records, 7844);
QV_AT(univ_rec, in_ekiden01, 9104);
QV_AT(univ_rec, seed_ekiden11, 9128);
QV_AT(univ_rec, race_total, 9136);
QV_AT(univ_rec, row_times, 9144);

static_assert(sizeof(koukou_rec) == 55152);
QV_AT(koukou_rec, meishou_bonus, 20);
QV_AT(koukou_rec, reserved_24, 24);
QV_AT(koukou_rec, todoufuken_id, 48);
QV_AT(koukou_rec, name, 52);
QV_AT(koukou_rec, meisei, 68);
QV_AT(koukou_rec, target_place, 76);
QV_AT(koukou_rec, race_place_history, 80);
QV_AT(koukou_rec, ekiden_totals, 4880);
QV_AT(koukou_rec, best_totals, 4928);
QV_AT(koukou_rec, best_total_years, 4944);
QV_AT(koukou_rec, stage_records, 4960);
QV_AT(koukou_rec, team_records, 6960);
QV_AT(koukou_rec, meisei_rank_national, 7080);
QV_AT(koukou_rec, top7_rank_national, 7088);
QV_AT(koukou_rec, top7_average, 7100);
QV_AT(koukou_rec, top7_rank_todoufuken, 7112);
QV_AT(koukou_rec, in_ekidenkoukou, 7124);
QV_AT(koukou_rec, tiku_representative, 7136);
QV_AT(koukou_rec, race_total, 7144);
QV_AT(koukou_rec, row_times, 7152);

static_assert(sizeof(area_rec) == 5072);
QV_AT(area_rec, name, 26);
QV_AT(area_rec, tiku_id, 40);
QV_AT(area_rec, area_history_names, 44);
QV_AT(area_rec, area_history_places, 1344);
QV_AT(area_rec, area_history_totals, 1744);
QV_AT(area_rec, area_history_counts, 2544);
QV_AT(area_rec, course_records_time, 2560);
QV_AT(area_rec, course_records_year, 2572);
QV_AT(area_rec, course_records_school, 2584);
QV_AT(area_rec, stage_records, 2624);
QV_AT(area_rec, track_records, 4904);

static_assert(sizeof(facility_kind) == 748);
QV_AT(facility_kind, name, 160);
QV_AT(facility_kind, description, 261);
QV_AT(facility_kind, ikusei_kouka, 564);
QV_AT(facility_kind, nen_ijihi, 580);
QV_AT(facility_kind, bought_year, 584);
QV_AT(facility_kind, yuukou_nensuu, 744);

static_assert(sizeof(rekidai_koukou_rec) == 16760);
QV_AT(rekidai_koukou_rec, top10_5000_year, 80);
QV_AT(rekidai_koukou_rec, top10_5000_month, 120);
QV_AT(rekidai_koukou_rec, top10_5000_day, 160);
QV_AT(rekidai_koukou_rec, top10_5000_runner, 200);
QV_AT(rekidai_koukou_rec, top10_5000_school, 330);
QV_AT(rekidai_koukou_rec, top10_5000_grade, 460);
QV_AT(rekidai_koukou_rec, top10_1500_time, 504);
QV_AT(rekidai_koukou_rec, top10_1500_year, 584);
QV_AT(rekidai_koukou_rec, top10_1500_runner, 704);
QV_AT(rekidai_koukou_rec, top10_1500_school, 834);
QV_AT(rekidai_koukou_rec, top10_1500_grade, 964);
QV_AT(rekidai_koukou_rec, top10_10000_time, 1008);
QV_AT(rekidai_koukou_rec, top10_10000_year, 1088);
QV_AT(rekidai_koukou_rec, top10_10000_runner, 1208);
QV_AT(rekidai_koukou_rec, top10_10000_school, 1338);
QV_AT(rekidai_koukou_rec, top10_10000_grade, 1468);
QV_AT(rekidai_koukou_rec, koukou_stage_top10, 1508);
QV_AT(rekidai_koukou_rec, koukou_course_record, 16708);
QV_AT(rekidai_koukou_rec, pad_16756, 16756);

#undef QV_AT

// ==== text lines and winners ====================================================

#pragma pack(push, 1)
// One line of every chronicle and log file.
struct nenpyou_line {
  int32_t tag;    // game year; -1 continuation; -2 blank line (0: change-history heading)
  int32_t month;
  int32_t day;
  char text[101];  // CP932, NUL-terminated, at most 100 bytes of text
};
// One edition of a relay's all-time winners file.
struct rekidaiyuushou_rec {
  int32_t year;
  char winner[NAME_LEN];
  double total;
};
#pragma pack(pop)
static_assert(sizeof(nenpyou_line) == 113);
static_assert(offsetof(nenpyou_line, text) == 12);
static_assert(sizeof(rekidaiyuushou_rec) == 25);
static_assert(offsetof(rekidaiyuushou_rec, total) == 17);

constexpr int NENPYOU_TAG_CONTINUATION = -1;
constexpr int NENPYOU_TAG_BLANK = -2;

// Fills a text line; the text is cut at a CP932 character boundary to 100 bytes
// and the rest of the field is NUL.
void nenpyou_line_set(nenpyou_line& line, int32_t tag, int32_t month, int32_t day, const char* text);
// Copies a name into a 13-byte field, cut at a character boundary.
void copy_name(char (&dst)[NAME_LEN], const char* src);
