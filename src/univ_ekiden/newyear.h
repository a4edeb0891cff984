// The New-Year relay's own rules and pages: the head coach's call, the
// first-half push and hold orders with their triggers, the stage-1 start dash,
// the stage-start ranking, and the three pre-race pages that set them. The
// rules are steps of the one relay engine (univ_relay_steps of the New-Year
// descriptor); the pages reach the engine through one decision hook.
#pragma once

#include <cstdint>

#include "world/records.h"

// ---- order settings: start-up defaults, edited on the orders page, never saved ----------
constexpr int STAGE_ORDER_ROWS = 1741;
extern int32_t front_push_place[STAGE_ORDER_ROWS][MAX_STAGES];        // 0-based target place
extern int32_t front_push_gap_larger[STAGE_ORDER_ROWS][MAX_STAGES];   // 1 大きい差, 0 小さい差
extern int32_t front_push_gap_sec[STAGE_ORDER_ROWS][MAX_STAGES];      // seconds 0..999
extern int32_t front_push_place_worse[STAGE_ORDER_ROWS][MAX_STAGES];  // 1 悪い順位, 0 良い順位
extern int32_t front_hold_place[STAGE_ORDER_ROWS][MAX_STAGES];
extern int32_t front_hold_gap_larger[STAGE_ORDER_ROWS][MAX_STAGES];
extern int32_t front_hold_gap_sec[STAGE_ORDER_ROWS][MAX_STAGES];
extern int32_t front_hold_place_worse[STAGE_ORDER_ROWS][MAX_STAGES];
// Fills the eight tables with their defaults (program start).
void stage_instruction_defaults_fill();

// ---- per-edition requests, draws and outcomes ([university][0-based stage]) ---------------
extern int32_t call_request[UNIV_COUNT][MAX_STAGES];
extern int32_t front_push_order[UNIV_COUNT][MAX_STAGES];
extern int32_t front_hold_order[UNIV_COUNT][MAX_STAGES];
extern int32_t front_push_fired[UNIV_COUNT][MAX_STAGES];
extern int32_t front_hold_fired[UNIV_COUNT][MAX_STAGES];
extern int32_t front_push_wave[UNIV_COUNT][MAX_STAGES];
extern int32_t front_hold_recover[UNIV_COUNT][MAX_STAGES];
extern int32_t call_size[UNIV_COUNT][MAX_STAGES];  // 0 small, 1 medium, 2 large
extern int32_t call_row[MAX_STAGES];                // first release row of the stage
extern int32_t call_release_rows;
extern double call_save_time[3];
extern double call_release_time[3];
extern int32_t start_dash_ordered[UNIV_COUNT];
extern int32_t start_dash_forbidden[UNIV_COUNT];
extern int32_t start_dash_on[UNIV_COUNT];
extern int32_t start_dash_trance[UNIV_COUNT];
extern double start_pack_pace;
// The runner of each university on each stage (-1: none).
extern int32_t stage_entrant[UNIV_COUNT][MAX_STAGES];

// The rule constants (the help pages restate them).
constexpr int WAVE_PERCENT = 50;        // a pushing runner rides the wave
constexpr int RECOVER_PERCENT = 85;     // a holding runner wins the held time back
constexpr int TRANCE_PERCENT = 50;      // a dashing runner falls into the trance
constexpr double HOLD_ROW_TIME = 0.3;   // s added per 100 m row while holding
constexpr double WAVE_FADE = 0.5;       // fade per second pushed, on the wave
constexpr double NO_WAVE_FADE = 2.0;    // and without it
constexpr double TRANCE_FADE = 0.7;     // fade per second dashed, in the trance
constexpr double NO_TRANCE_FADE = 3.0;  // and without it

// ---- the orders check and help pages (orders_view.cpp) ----
// The orders check page (指示内容一覧) of one university and the two help
// pages of the pre-race pages. Modal: each draws once and returns when its
// "戻る" is clicked (or the window goes: game_mode 1).
void ekiden_orders_view(int univ);
void ekiden_orders_help();
void head_coach_call_help();

// ---- the pages' decisions -------------------------------------------------------------------
enum ekiden01_page : int { EKIDEN01_CALL_PAGE, EKIDEN01_ORDERS_PAGE, EKIDEN01_START_DASH_PAGE };
// Runs one page for the player's university; false when the program must end.
using ekiden01_page_fn = bool (*)(int page);
// The real pages unless a test scripts the decisions.
extern ekiden01_page_fn ekiden01_page_decider;
bool ekiden01_real_pages(int page);
// The player decides: not on holiday and coaching his university.
bool ekiden01_player_coaches();

// ---- the steps of the race computation --------------------------------------------------------
// Tables cleared, call draws, the call and orders pages, the order outcome
// draws; false when the program must end.
bool ekiden01_prerace();
// The stage-start ranking (row 0 of stages 2..N).
void ekiden01_stage_start_order(int k);
// The call, hold, push and start-dash terms of a runner right after the slope term.
double ekiden01_order_effects(int id, int k, int r, double t);
// The start pack's pace, right after the leaders of row 0 of stage 1.
void ekiden01_start_pack(int k, int r);
// True when an order of the runner's university fired for the stage.
bool ekiden01_order_fired(int id, int k);
// True once a page or the ranking's message pump ended the program mid-race.
bool ekiden01_stopped();
// Fires an order: the place and gap tests of one trigger for university u at
// place p of univ_finish_order (a place outside 0..39 never fires).
bool ekiden01_trigger(int u, int p, int32_t place, int32_t gap_sec, int32_t gap_larger, int32_t place_worse);

// ---- pages ----------------------------------------------------------------------------------------
void stage_entrant_fill();
// The runner line of the pages and the orders check page: stage s (0-based) of
// university u at the line's top y; with_stage draws the stage label and the
// weather letter; the "粘 スパ" line is drawn at (920, tenacity_y).
void runner_stat_row(int u, int s, int y, bool with_stage, int tenacity_y);
// The 前半突込 (push) or 前半抑え line of stage i at y: label, order word and,
// when ordered, its trigger; links: the clickable words green (the orders page).
void draw_order_line(int u, int i, int y, bool push, bool links);
bool call_request_page();
bool orders_page();
bool start_dash_page();

// ---- the live view's New-Year overlays (the view calls them on its 3D frames) -------------
extern const char call_shout_text[];  // "ここで勝負！"
// The orders button "指示内容確認へ" on the side given by camera_facing.
void ekiden01_orders_button(int camera_facing);
// A left click in either of the button's two boxes while the camera is not at
// the fixed point opens the orders check page of the followed university f
// (nothing for a university not in the race); true when it was opened.
bool ekiden01_orders_button_clicked(int f, int fixed_point_camera);
// The head coach's call for the followed university f on stage s, row r (its
// row within the stage): nothing with the fixed-point camera, on stage 1, or
// outside the call's rows; returns the text size drawn (0: none).
int ekiden01_call_effect(int f, int s, int r, int fixed_point_camera);
