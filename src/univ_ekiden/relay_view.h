// The university relays' parts of the live view: the sources, the views and
// pages of the three relays, their playbacks and the New-Year orders overlay.
#pragma once

#include "race_view/race_view.h"
#include "univ_ekiden/relay.h"

// The view-time tables of the university views beside the saved ones
// (team_distance, team_place_now, ... in world_tables.h): the altitude and row
// climb of each university's runner and its figure's animation clock, by
// university id.
extern double team_altitude[UNIV_COUNT];
extern double team_row_climb[UNIV_COUNT];
extern float univ_runner_anim_time[UNIV_COUNT];
// The slot tables of the university sources: those 40-entry tables.
extern const view_slots view_slots_univ;

relay_view_source relay_live_source(const univ_relay_desc& d);
// The previous edition as load_last_race_univ left it.
relay_view_source relay_last_source(const univ_relay_desc& d);

void ekiden10_view();
void ekiden11_view();
void ekiden01_view();

// The New-Year overlays after the side panel: the orders button on every 3D
// frame, then the head coach's call for the followed team at its row.
void draw_orders_overlays(const relay_view_source& s, int followed);
void ekiden10_kukan_entry_view();
void ekiden11_kukan_entry_view();
void ekiden01_kukan_entry_view(int before_race);
void ekiden10_passing_order_view();
void ekiden11_passing_order_view();
void ekiden01_passing_order_view();


extern const playback_relay playback_ekiden10, playback_ekiden11, playback_ekiden01;

