// The live race view every race and replay shares: the playback state
// (race_view), the source by slot that a family fills, the view-time state,
// the course strip, the 3D scene with its cameras, labels and captions, the
// view's frame, the playback loop with its key routines and the event-end
// confirmation, and the course pages.
#pragma once

#include <cstdint>

#include "race/race.h"
#include "world/records.h"

// ---- race_view: the playback state shared by every live view and replay ----------------
// replay_time, replay_paused and replay_speed_level live with the saved tables.
extern double replay_step;          // seconds added per pass at speed level 0 (0.01 .. 10)
extern int32_t view_3d;             // 1 = 3D page, 0 = course strip
extern int32_t camera_rank;         // followed place (index of the order); -1 = follow camera_team
extern int32_t camera_team;         // followed team while camera_rank is -1; -1 = none
extern double camera_distance;      // scene units per metre of course: 10 or 30
extern double figure_scale;         // scale of the figures: 1, or 3 while camera_distance is 30
extern int32_t camera_facing;       // 0: eye ahead looking back, 1: eye behind looking on
extern int32_t fixed_point_stage;   // the observation point: stage (0-based)
extern int32_t fixed_point_row;     // and 100 m row within it
extern double fixed_point_distance;  // metres from the start
extern int32_t fixed_point_camera;   // 1 = the camera stands at the fixed point
extern int32_t fixed_point_order;    // place list at the fixed point: 1 runners' order, 0 passing order
extern int32_t topdown_camera;       // 1 = free top-down camera
extern float topdown_pos;            // its offset along the course from the followed team
extern float topdown_height;         // 0 .. 9500
extern int32_t topdown_direction;    // 1: W moves on toward the finish
extern int32_t topdown_side;         // lateral offset of the top-down camera (high-school views)
extern int32_t side_panel_toggle;    // 3D side panel: 0 stage list, 1 lap times

// ---- the source of a view: a table by slot that any family fills ------------------------------
// Room for the largest field: 179 team slots and their runner slots.
constexpr int VIEW_TEAM_SLOTS = RACE_KOUKOU_SLOTS > UNIV_COUNT ? RACE_KOUKOU_SLOTS : UNIV_COUNT;
constexpr int VIEW_RUNNER_SLOTS =
    RACE_SENSHU_KOUKOU_SLOTS > SENSHU_UNIV_COUNT ? RACE_SENSHU_KOUKOU_SLOTS : SENSHU_UNIV_COUNT;

// One team slot.
struct view_team {
  const char* name;
  int in_race;                          // 1: the team runs in this race
  int final_place;                      // 0-based place at the finish
  double total;                         // total time at the finish
  const double (*row_times)[MAX_ROWS];  // seconds of each row, [stage][row]
};

// One runner slot: his team slot, stage entry and results, the rows of his
// stage and what his card and the stage-entry page show.
struct view_runner {
  int team;             // team slot; -1 = none
  int stage;            // stage entry (0-based); -1 = not entered
  int place;            // stage place (0-based)
  double time;          // stage time
  const double* rows;   // seconds of each row of his stage
  const char* name;
  int32_t grade;
  int32_t best[3];       // 5000 m, 10000 m and half-marathon bests, whole seconds shown
  double best_exact[3];  // the same bests as stored: the stage-entry page sorts by them
  int32_t best_rank[3];  // their ranks among the entrants of his stage (0-based)
  int32_t fatigue, condition, injured, limit_breaks, speed_rank, stamina_rank;
  double curve_b;        // his distance curve (the suited distance)
  int32_t base_power;    // base-power rank class
  // 登 下 単 気 カ 風 暑 寒 安 回, then tenacity and spurt (trait values)
  int32_t traits[12];
  // the runner card's three lines below "走者=..." as the family writes them
  // (state, running, character); nullptr = no card
  const char* card[3];
};
enum view_trait { VT_UPHILL, VT_DOWNHILL, VT_SOLO, VT_TEMPER, VT_CHARISMA, VT_WIND, VT_HEAT, VT_COLD,
                  VT_STABILITY, VT_RECOVERY, VT_TENACITY, VT_SPURT };

// The card fields and the ten traits 登..回, which the runner records of every
// family name alike.
template <class R>
void view_runner_card_fields(view_runner& v, const R& r) {
  v.fatigue = r.fatigue;
  v.condition = r.condition;
  v.injured = r.injured;
  v.limit_breaks = r.limit_breaks;
  v.speed_rank = r.speed_rank;
  v.stamina_rank = r.stamina_rank;
  v.curve_b = r.curve_b;
  const int32_t traits[10] = {r.uphill,   r.downhill, r.solo,     r.temper,    r.charisma,
                              r.wind_res, r.heat_res, r.cold_res, r.stability, r.recovery};
  for (int i = 0; i < 10; ++i) v.traits[i] = traits[i];
}

// The view-time state of a source, by team slot: the tables relay_view_state
// fills and the drawers read. A family may give tables of its own (at least
// its team count); view_slots_wide serves any field.
struct view_slots {
  int capacity;  // slots each table holds
  int32_t* x;
  double* distance;
  int32_t* place_now;
  int32_t* finished;
  int32_t* stage_now;
  int32_t* order;      // team slots by the view's order
  double* sort_keys;
  double* altitude;
  double* row_climb;
  int32_t* finished_count;
};
extern const view_slots view_slots_wide;  // VIEW_TEAM_SLOTS slots

// The live race or a previous edition of any family, as the views see it.
// Runners are found by (team slot, stage), never by id.
struct relay_view_source {
  int team_count;                  // team slots, at most VIEW_TEAM_SLOTS
  const view_team* teams;
  int runner_count;                // runner slots, at most VIEW_RUNNER_SLOTS
  const view_runner* runners;
  const int32_t (*runner_of)[MAX_STAGES];  // runner slot of a team slot on a stage, -1 = none
  const view_slots* slots;         // where the view-time state goes (capacity >= team_count)
  int player_team;                 // team slot of the player's team, -1 = none
  int race_code;                   // the race's code for the analysis page
  int stage_count;
  const int32_t* rows;               // rows of each stage
  const double (*elevation)[MAX_ROWS];  // slope of each row
  int32_t year, month;               // header date
  int32_t weather, wind;
  const char* title;                 // header format with year (and month)
  int title_x, title_y;              // where the header title stands
  const char* end_label;             // header label at (890, 0) that ends the view
  int strip_toggle;                  // 1: BackSpace switches to the course strip (and the header says so);
                                     // 0: the view is always the 3D page
  const hikakukiroku_rec* records;   // comparison records shown with the race; nullptr = none
  int records_from_year;             // first year the record lines are shown
  int fatigue_to_subtract;           // fatigue the race added since (0: the fatigue is as at the start)
  int seed_places;                   // places that get the seeds (0: none)
  int finish_spot_base;              // a finished team stands (base - place) x 10 m past the finish
  const char* team_heading;          // "所属大学": the team column of the stage-entry and passing pages
  const char* team_list_heading;     // "大学名": the team list of the passing-order page
  const char* best_headings[3];      // "5千best", "1万best", "ハーフbest"
  int entry_headings_always;         // 1: the stage-entry page draws 突破/粘り/スパ without entrants too
  int entry_limit_columns;           // columns from 突破 on of the stage-entry page: 3 (突破 粘り スパ) or 1 (突破)
  int entry_power_switch;            // 1: the 走力 setting turns スピ/スタ into 走力/距離 on the stage-entry page
  int entry_sort_mark;               // 1: the heading of the sort column is drawn again in grey
  const char* entry_help;            // help line of the stage-entry page at (0, 728)
  const char* passing_help;          // help line of the passing-order page at (0, 748)
  int page_size;                     // rows of a page of the stage-entry and passing-order pages (0: one page)
  const char* page_label;            // "%d/%d頁" at (380, 80) with page and pages; nullptr = none
  // figures of the 3D scene, by team slot
  const int32_t* models;
  const int32_t* anims;
  const float* anim_length;
  float* anim_time;
  // overlays of the family after the side panel on a 3D frame; nullptr = none
  void (*overlays)(const relay_view_source& s, int followed);
};

// Slot of the runner of team slot `team` entered on `stage`, -1 when none.
int relay_view_runner(const relay_view_source& s, int team, int stage);
bool relay_view_in_race(const relay_view_source& s, int team);
// Sum of the positive rows of the stages, in metres.
double relay_view_course_metres(const relay_view_source& s);

// The view-time state at time t in the source's slot tables (distance, x, stage
// now, altitude, row climb, sort keys, order, place now, finished and the
// finished count); with three_d also the 3D ranking (finished teams beyond the
// finish line, first in finishing order). A function of the source and t alone.
void relay_view_state(const relay_view_source& s, double t, bool three_d);

// Where one entrant stands at time t by its row-time source (seconds per row,
// [stage][row]): stage (-1 once past every row), whole rows passed, metres from
// the start (0 once past every row), height gained and the climb of its row (of
// the last row once past every row). The relay views and the course strip of
// any race walk their entrants with it.
struct course_walk {
  int stage = -1;
  int rows_passed = 0;
  double distance = 0.0;
  double altitude = 0.0;
  double climb = 0.0;
};
// A row takes row_times[stage][row] / divisor seconds (the qualifier's rows hold
// the sum of ten runners: divisor 10).
course_walk walk_course(const double (*row_times)[MAX_ROWS], int stage_count, const int32_t* rows,
                        const double (*elevation)[MAX_ROWS], double t, double divisor = 1.0);
// Slots 0..n-1 into `order` by `keys`, largest first; equal keys keep
// ascending slots.
void order_by_keys(int32_t* order, const double* keys, int n);

// ---- the 2D course strip ---------------------------------------------------------------
// One band per entrant, placed by the caller (walk_course over its row-time source).
struct strip_team {
  int in_race;       // 1 = band drawn
  int x;             // whole rows run x course_px_per_row; 0 when finished
  int finished;      // 1: the figure stands at the end of the course
  int place;         // place to show (0-based)
  double total;      // total time, shown for a finished team
  const char* name;  // team name
  const char* label;  // floating label left of the figure while running, nullptr = none
  int label_width;    // pixels of its black box, the label starting at the box's left edge
};
// What differs between the strips of the races: band height, figure, name box,
// place colours and the stage-end label.
struct strip_style {
  int band_height;          // pixels per band, bands from y 100
  const int32_t* figure;    // image of the runner figure
  const int32_t* name_font;
  int name_box_width, name_box_height;  // black box under the name at x 40
  int yellow_below;         // places (0-based) from 3 below this are yellow; 0 = none
  const char* stage_end;    // stage-end label, a format with the stage number
};
extern const strip_style strip_relay;      // relays: 32 px bands, "%d区終点"
extern const strip_style strip_qualifier;  // New-Year qualifier: 20 px bands, "ゴール"
// Draws the strip over `count` teams in band order: bands, scroll (leader at
// x 700, course end at x 974 at most), km ticks and stage ends into km_mark_x and
// stage_end_x, sprites, names and places. A finished team's figure stands at
// the end of the course, and the scroll follows the figures as drawn, so once
// the field is home the strip shows the finish. Returns the scroll offset.
int draw_course_strip(const strip_style& style, const strip_team* teams, int count, int stage_count,
                      const int32_t* rows, double t);

// ---- the 3D scene over a team table by slot ------------------------------------------------
struct scene_teams {
  int count;                   // slots
  const int32_t* order;        // slots in ranking order, `count` entries
  const double* distance;      // metres, by slot
  const int32_t* in_race;      // by slot
  const int32_t* place;        // 0-based place now, by slot
  const int32_t* finished;     // by slot
  const int32_t* models;       // figure per slot
  const int32_t* anims;        // attach index of the running motion
  const float* anim_length;
  float* anim_time;            // animation clocks
  const double* altitude;      // metres above the start, by slot (captions)
  const double* row_climb;     // climb of the row the runner is on, by slot
  const char* (*team_name)(int slot, const void* ctx);
  // runner on the road: name and grade; false = none
  bool (*runner)(int slot, const void* ctx, const char** name, int* grade);
  // seconds of the slot's runner over row `row` of stage `stage`
  double (*row_time)(int slot, int stage, int row, const void* ctx);
  const void* ctx;
};
// Figure positions of the last scene (scene units), by slot.
extern float scene_figure_x[RACE_KOUKOU_SLOTS];
extern float scene_figure_z[RACE_KOUKOU_SLOTS];

// Steps of the 3D page before the overlays: figure placement, animation, light,
// road lines, camera, stage ends, figures and labels. Returns the followed slot
// (-1 when the camera follows nothing).
int draw_race_scene(const scene_teams& teams, int stage_count, const int32_t* rows, double t);
// The caption block of the followed slot (or the fixed point).
void draw_scene_caption(const scene_teams& teams, int followed, int stage_count, const int32_t* rows,
                        const double (*elevation)[MAX_ROWS]);
// The animation clocks after the page: +2 each unless paused.
void advance_scene_clocks(const scene_teams& teams);
// Altitude text: metres cut toward zero to tenths ("12.3", "-0.5").
void altitude_text(double metres, char* out, int size);

// ---- the view's frame ------------------------------------------------------------------------
// One whole frame of the relay view of any family at replay_time, presented.
void relay_view_frame(const relay_view_source& s);
// The followed team of the relay view (index camera_rank of the order, else
// camera_team); -1 when it is not in the race.
int relay_view_followed(const relay_view_source& s);

// ---- lists, panels and overlays of the 3D page ---------------------------------------
// Stage of a distance along the source's course and the metres into it: the
// first stage whose end lies beyond it; past the last end: stage -1, 0 m.
int view_stage_at(const relay_view_source& s, double distance, double* into);
extern int32_t fixed_point_pass_order[VIEW_TEAM_SLOTS];
extern double runner_fixed_point_time[VIEW_RUNNER_SLOTS];
extern int32_t fixed_point_runner_order[VIEW_RUNNER_SLOTS];
// The record lines and the gap lines of the followed team (after the caption).
void draw_record_and_gap_lines(const relay_view_source& s, int followed);
// The place list in its three modes and the side panel (stage list with the
// runner panel, or lap times).
void draw_place_list(const relay_view_source& s);
void draw_side_panel(const relay_view_source& s, int followed);
// The fatigue with which the runner in a slot started the race (the runner
// panel shows an injured runner's fatigue as stored).
int start_fatigue(const relay_view_source& s, const view_runner& r);

// ---- the stage-entry and passing-order pages ----------------------------------------------
extern int32_t kukan_entry_stage;   // stage shown, shared by every stage-entry page
extern int32_t kukan_entry_sort;    // 0 team, 1 5000 m, 2 10000 m, 3 half-marathon best
extern int32_t passing_order_stage;  // stage shown, shared by every passing-order page
extern int32_t kukan_entry_page;     // page shown (0-based), shared by every paged stage-entry page
extern int32_t passing_order_page;   // page shown (0-based), shared by every paged passing-order page
// The last page (0-based) of a source's pages over n rows.
int view_last_page(const relay_view_source& s, int n);
void kukan_entry_draw(const relay_view_source& s);
void kukan_entry_view(const relay_view_source& s);
void passing_order_draw(const relay_view_source& s);
void passing_order_view(const relay_view_source& s);
// ---- playback ------------------------------------------------------------------------------
// Sub-pages and differences of one playback: a live view or a replay of a
// previous edition is one row.
struct playback_relay {
  int race_code;                // the race's code for the analysis page
  void (*view)();               // draws one frame
  relay_view_source (*source)();  // the race being shown
  void (*entry_page)();         // E
  void (*passing_page)();       // R
  int confirm_end;              // 1: event_end_confirm before leaving; 0: leave after 200 ms
  // a click on the orders button opens the followed team's orders check page
  // (true when opened); nullptr in a relay without orders
  bool (*orders_click)(int followed, int fixed_point_camera);
  void (*analysis)(int race_code);                // B
  void (*rank_graph)(int team, double distance);  // G: the followed team up to its distance
  void (*course_page)();                          // コース紹介
  // The set-up on entry while replay_prepared is 0 (it is 1 afterwards), so
  // that a replay reopened from its page goes on where it stood; nullptr: the
  // race routine has set the playback up.
  void (*setup)(const relay_view_source& s);
  int z_resets_side;            // 1: Z puts topdown_side back to 0 as well
  // 1: a finished team's graph takes the whole course on the 3D page too
  // (0: its distance past the finish)
  int graph_course_when_finished;
  // 1: digit 4 and digit 6 (main row or pad) each turn camera_facing round, so
  // both in one pass leave it as it was; 0: the four keys are one test, and any
  // of them in a pass turns it round once
  int facing_keys_each;
};

// Plays the race of the row until its end (confirmed when the row asks) or
// game_mode becomes 1.
void race_playback_loop(const playback_relay& p);
// The view-time keys of every live view, in their order within a pass:
// arrows move the view time by 60 / 600 / 3600 s (each clamped to 0 .. limit);
// Up / Down the speed level; Space the pause; the advance by step x (1 + 0.1 level).
void race_time_arrow_keys(double limit = 360000.0);
void race_speed_pause_keys();
void race_time_advance(double step, double limit = 360000.0);
void race_time_keys(double step, double limit = 360000.0);
// The header clock "経過時間：%02d時間%02d分%02d秒" of time t.
void race_clock_text(double t, char* out, int size);
// "SPACEキーでスタート" on its black box while paused at the start.
void draw_space_to_start();
// The view-time help line at the foot of the page.
void draw_view_time_help();
// "本当にイベントを終了してよろしいですか？": 1 end, 0 go on, -1 the window is gone (game_mode 1).
int event_end_confirm();
// The camera targets: places 0..n-1 (n teams in the race), then the running ids.
void camera_next_target(const relay_view_source& s);
void camera_previous_target(const relay_view_source& s);
// The step entry (Q) and the fixed-point entry (digit 9); false when the window is gone.
bool replay_step_entry();
bool fixed_point_entry(int stage_count, const int32_t* rows);
// Playback set-up after a race is computed: paused at 0, no fixed point, the
// top-down camera off at its start, the camera on the player's slot (-1: on place 1).
void race_playback_setup(int player_slot);
// The same over a source: the camera on the player's team when it runs in it.
void relay_playback_setup(const relay_view_source& s);

// ---- course pages --------------------------------------------------------------------------
// The course table of a course given by its stage count, rows and slopes: the
// length, an explanation line under the header (nullptr: none), and each
// stage's length, height difference and elevation profile; presented.
void course_table_draw(int32_t stage_count, const int32_t* rows_of, const double (*slopes)[MAX_ROWS],
                       const char* explanation);
// A course page of one line of text at (x, 100) until "戻る".
void text_course_page(int x, const char* text);
// Course page of the loaded course: the entry screens and the live views.
void course_info_ekiden();
void course_info_ekiden_draw();
// The course table of the previous edition loaded (the previous-edition course
// copies), with its 戻る loop.
void course_info_last_ekiden();
void course_info_last_ekiden_draw();
// The one-line pages of the track meets.
void course_info_track1500();
void course_info_track5000();
void course_info_track10000();
