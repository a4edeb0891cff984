// The university relays' parts of the live view: the sources of the relay
// views (live and previous edition), the New-Year orders overlay, the playback
// set-up and rows, and the relays' own view and page entry points.
#include <algorithm>

#include "kit/kit.h"
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay_view.h"
#include "world/world.h"

// ---- the sources of the relay views ----------------------------------------------------------

namespace {

relay_view_source make_source(const univ_relay_desc& d, const univ_rec* teams, const senshu_univ_rec* runners,
                              int stages, const int32_t* rows, const double (*elevation)[MAX_ROWS]) {
  relay_view_source s{};
  s.kind = d.kind;
  s.flag = d.flag;
  s.seed_places = d.seed_places;
  s.race_code = d.race_code;
  s.records_from_year = d.view_records_from_year;
  s.overlays = d.view_overlays;
  s.teams = teams;
  s.runners = runners;
  s.runner_count = SENSHU_UNIV_COUNT;
  s.stage_count = std::clamp(stages, 0, MAX_STAGES);
  s.rows = rows;
  s.elevation = elevation;
  s.rank_5000 = stage_rank_5000;
  s.rank_10000 = stage_rank_10000;
  s.rank_half = stage_rank_half;
  return s;
}

}  // namespace

relay_view_source relay_live_source(const univ_relay_desc& d) {
  relay_view_source s = make_source(d, univ_table, senshu_univ_table, race_stage_count, course_rows, course_elevation);
  s.year = game_year;
  s.month = game_month;
  s.weather = weather_class;
  s.wind = wind_class;
  s.title = d.view_title;
  s.end_label = "イベント終了＞＞";
  s.records = &hikakukiroku;
  s.fatigue_to_subtract = d.fatigue_added;  // the race has added it
  s.base_power = base_power_rank;
  return s;
}

relay_view_source relay_last_source(const univ_relay_desc& d) {
  relay_view_source s = make_source(d, last_univ_table, last_senshu_univ_table, last_race_stage_count, last_course_rows,
                                    last_course_elevation);
  s.year = last_race_year;
  s.month = d.view_month;
  s.weather = last_race_weather;
  s.wind = last_race_wind;
  s.title = d.last_view_title;
  s.end_label = "戻る　　　　＞＞";
  s.records = nullptr;          // no comparison records with a previous edition
  s.fatigue_to_subtract = 0;    // the file holds the fatigue before the race
  s.base_power = base_power_rank_last_race;
  s.entry_headings_always = 1;
  return s;
}

// ---- the New-Year orders overlay -----------------------------------------------------------

void draw_orders_overlays(const relay_view_source& s, int f) {
  ekiden01_orders_button(camera_facing);
  if (f < 0 || team_finished[f] == 1) return;
  double d = 0.0;
  if (view_stage_at(s, team_distance[f], &d) < 0) d = 0.0;
  ekiden01_call_effect(f, team_stage_now[f], static_cast<int>(d / 100.0), fixed_point_camera);
}

// ---- playback -------------------------------------------------------------------
void relay_playback_setup(const univ_relay_desc& d) {
  replay_time = 0.0;
  replay_paused = 1;
  fixed_point_stage = 0;
  fixed_point_row = 0;
  fixed_point_distance = 0.0;
  fixed_point_camera = 0;
  topdown_camera = 0;
  topdown_pos = 0.0f;
  topdown_height = 2500.0f;
  const bool runs = player_univ >= 0 && player_univ < UNIV_COUNT && univ_table[player_univ].*d.flag == 1;
  camera_team = runs ? player_univ : -1;
  camera_rank = runs ? -1 : 0;
}

// ---- the relays' playbacks ---------------------------------------------------------------------
const playback_relay playback_ekiden10 = {10, ekiden10_view, [] { return relay_live_source(relay_ekiden10); },
                                          ekiden10_kukan_entry_view, ekiden10_passing_order_view, 1, nullptr};
const playback_relay playback_ekiden11 = {11, ekiden11_view, [] { return relay_live_source(relay_ekiden11); },
                                          ekiden11_kukan_entry_view, ekiden11_passing_order_view, 1, nullptr};
const playback_relay playback_ekiden01 = {1, ekiden01_view, [] { return relay_live_source(relay_ekiden01); },
                                          [] { ekiden01_kukan_entry_view(0); }, ekiden01_passing_order_view, 1,
                                          ekiden01_orders_button_clicked};

// ---- the relays' pages --------------------------------------------------------------------------
void ekiden10_kukan_entry_view() { kukan_entry_view(relay_live_source(relay_ekiden10)); }
void ekiden11_kukan_entry_view() { kukan_entry_view(relay_live_source(relay_ekiden11)); }
void ekiden01_kukan_entry_view(int before_race) {
  relay_view_source s = relay_live_source(relay_ekiden01);
  if (before_race == 1) s.fatigue_to_subtract = 0;  // the race has not added it yet
  kukan_entry_view(s);
}
void ekiden10_passing_order_view() { passing_order_view(relay_live_source(relay_ekiden10)); }
void ekiden11_passing_order_view() { passing_order_view(relay_live_source(relay_ekiden11)); }
void ekiden01_passing_order_view() { passing_order_view(relay_live_source(relay_ekiden01)); }

// ---- the relays' views ------------------------------------------------------------------------

void ekiden10_view() { univ_race_view(relay_live_source(relay_ekiden10)); }
void ekiden11_view() { univ_race_view(relay_live_source(relay_ekiden11)); }
void ekiden01_view() { univ_race_view(relay_live_source(relay_ekiden01)); }

