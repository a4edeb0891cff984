// The university relays' parts of the live view: the sources of the relay
// views (live and previous edition), the New-Year orders overlay, the playback
// set-up and rows, and the relays' own view and page entry points.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/frame.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "race_tools/time_analysis.h"
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay_view.h"
#include "world/time_model.h"
#include "world/world.h"

// ---- the sources of the relay views ----------------------------------------------------------

double team_altitude[UNIV_COUNT];
double team_row_climb[UNIV_COUNT];
float univ_runner_anim_time[UNIV_COUNT];

// Groups the university-indexed position, place, order and altitude tables into the slot layout
// the views read; finished_count is shared by pointer.
const view_slots view_slots_univ = {UNIV_COUNT,          team_x,         team_distance,       team_place_now,
                                    team_finished,       team_stage_now, univ_finish_order,   univ_team_sort_keys,
                                    team_altitude,       team_row_climb, &finished_count};

namespace {

// The table by slot of one university source: the live race and the previous
// edition keep their own, so that a live and a previous-edition source can be
// held at once.
struct univ_view_store {
  view_team teams[UNIV_COUNT];
  view_runner runners[SENSHU_UNIV_COUNT];
  // For each university and stage, the first entered runner's index into runners, or -1 when none
  // is entered.
  int32_t runner_of[UNIV_COUNT][MAX_STAGES];
  // Three card lines per runner. view_runner::card points into these, so every rebuild of the same
  // store rewrites what an earlier source from it shows.
  char cards[SENSHU_UNIV_COUNT][3][64];
};
// relay_live_source always fills g_live_store and relay_last_source always fills g_last_store. A
// second call of either one overwrites the tables that its earlier result points to.
univ_view_store g_live_store, g_last_store;

// Turns a raw trait value into its ability rank and then that rank's letter.
const char* letter(int32_t trait) { return rank_letter(ability_rank(trait)); }

// The runner card of every entered runner, with the fatigue he started with
// and, by the 走力 setting, his speed and stamina or his base power and distance.
void univ_cards(univ_view_store& st, const relay_view_source& s) {
  for (int i = 0; i < s.runner_count; ++i) {
    view_runner& r = st.runners[i];
    // The card pointers are cleared first, so a runner with no stage is skipped and keeps three
    // null lines.
    for (const char*& c : r.card) c = nullptr;
    if (r.stage < 0) continue;
    char(&c)[3][64] = st.cards[i];
    // An injured runner's line shows his stored fatigue, while the other runners' line takes
    // start_fatigue from this source.
    if (r.injured == 1)
      std::snprintf(c[0], sizeof c[0], "怪我有 疲労%d 調子%d", r.fatigue, r.condition);
    else
      std::snprintf(c[0], sizeof c[0], "疲労%d調子%d 突破%d粘%sスパ%s", start_fatigue(s, r), r.condition, r.limit_breaks,
                    letter(r.traits[VT_TENACITY]), letter(r.traits[VT_SPURT]));
    // The 走力 setting chooses the second line: 0 shows the speed and stamina ranks, any other value
    // shows base power and suited distance.
    if (souryoku_hyoji == 0) {
      std::snprintf(c[1], sizeof c[1], "スピ%s スタ%s 登%s 下%s 単%s", rank_letter(r.speed_rank),
                    rank_letter(r.stamina_rank), letter(r.traits[VT_UPHILL]), letter(r.traits[VT_DOWNHILL]),
                    letter(r.traits[VT_SOLO]));
    } else {
      // b indexes suited_distance_km by the runner's curve_b: a curve_b whose 10000-fold truncates
      // to 1600 gives b = 150. Outside 0..250 the line shows "err" instead of a distance.
      const int b = static_cast<int>(std::trunc(10000.0 * r.curve_b)) - 1450;
      const char* power = rank_letter(r.base_power);
      if (b >= 0 && b <= 250)
        std::snprintf(c[1], sizeof c[1], "走力%s 距離%2d 登%s 下%s 単%s", power, suited_distance_km[b],
                      letter(r.traits[VT_UPHILL]), letter(r.traits[VT_DOWNHILL]), letter(r.traits[VT_SOLO]));
      else
        std::snprintf(c[1], sizeof c[1], "走力%s 距離err 登%s 下%s 単%s", power, letter(r.traits[VT_UPHILL]),
                      letter(r.traits[VT_DOWNHILL]), letter(r.traits[VT_SOLO]));
    }
    std::snprintf(c[2], sizeof c[2], "気%s カリ%s 風%s 暑%s 寒%s", letter(r.traits[VT_TEMPER]),
                  letter(r.traits[VT_CHARISMA]), letter(r.traits[VT_WIND]), letter(r.traits[VT_HEAT]),
                  letter(r.traits[VT_COLD]));
    // Each card pointer refers to this store's own buffer.
    for (int k = 0; k < 3; ++k) r.card[k] = c[k];
  }
}

// Builds a source from whichever tables it is given, the live race's or the previous edition's.
// Team place and total come from history entry 0 of this relay kind, and a runner's place, time
// and rows come from the entry of his grade.
relay_view_source make_source(univ_view_store& st, const univ_relay_desc& d, const univ_rec* teams,
                              const senshu_univ_rec* runners, int stages, const int32_t* rows,
                              const double (*elevation)[MAX_ROWS], int (*base_power)(int)) {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = teams[u];
    view_team& v = st.teams[u];
    v.name = t.name;
    v.in_race = t.*d.flag == 1 ? 1 : 0;
    v.final_place = t.race_place_history[d.kind].place[0];
    v.total = t.race_place_history[d.kind].total[0];
    v.row_times = t.row_times;
    // runner_of is reset before the runner loop so that stages nobody entered stay at -1.
    for (int k = 0; k < MAX_STAGES; ++k) st.runner_of[u][k] = -1;
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = runners[i];
    view_runner& v = st.runners[i];
    // A university id outside the table becomes team -1; that runner gets no runner_of entry and
    // zero best ranks.
    v.team = r.univ_id >= 0 && r.univ_id < UNIV_COUNT ? r.univ_id : -1;
    v.stage = relay_entry(r, d.kind);
    v.name = r.name;
    v.grade = r.grade;
    // A runner not entered has no rows, and his remaining fields are left as the store last held
    // them.
    if (v.stage < 0) {
      v.rows = nullptr;
      continue;
    }
    // Only the first runner found for a team and stage is recorded; later ones do not replace it.
    if (v.team >= 0 && v.stage < MAX_STAGES && st.runner_of[v.team][v.stage] < 0) st.runner_of[v.team][v.stage] = i;
    // History arrays are indexed by school year, so grade 1 reads entry 0.
    const int g = r.grade - 1;
    v.place = r.race_history[d.kind].place[g];
    v.time = r.race_history[d.kind].time[g];
    v.rows = r.stage_times[g];
    v.best[0] = r.best_5000;
    v.best[1] = r.best_10000;
    v.best[2] = r.best_half;
    for (int b = 0; b < 3; ++b) v.best_exact[b] = v.best[b];
    // The per-stage best-time ranks are read only when both team and stage are in range; otherwise
    // they are 0.
    const bool ranked = v.team >= 0 && v.stage < MAX_STAGES;
    v.best_rank[0] = ranked ? stage_rank_5000[v.team][v.stage] : 0;
    v.best_rank[1] = ranked ? stage_rank_10000[v.team][v.stage] : 0;
    v.best_rank[2] = ranked ? stage_rank_half[v.team][v.stage] : 0;
    view_runner_card_fields(v, r);
    // The caller picks the base-power function: base_power_rank for the live race,
    // base_power_rank_last_race for the previous edition.
    v.base_power = base_power(i);
    v.traits[VT_TENACITY] = r.tenacity;
    v.traits[VT_SPURT] = r.spurt;
  }
  // s is value-initialized, so fields a caller does not set stay zero or null;
  // entry_headings_always, for example, is 0 in the live source.
  relay_view_source s{};
  s.team_count = UNIV_COUNT;
  s.teams = st.teams;
  s.runner_count = SENSHU_UNIV_COUNT;
  s.runners = st.runners;
  s.runner_of = st.runner_of;
  s.slots = &view_slots_univ;
  s.player_team = player_univ >= 0 && player_univ < UNIV_COUNT ? player_univ : -1;
  s.race_code = d.race_code;
  // The stage count is clamped to 0..MAX_STAGES, because the per-stage tables have MAX_STAGES
  // entries.
  s.stage_count = std::clamp(stages, 0, MAX_STAGES);
  s.rows = rows;
  s.elevation = elevation;
  s.records_from_year = d.view_records_from_year;
  s.seed_places = d.seed_places;
  s.finish_spot_base = UNIV_COUNT;
  s.title_x = 0;
  s.title_y = 30;
  s.strip_toggle = 1;
  s.entry_limit_columns = 3;
  s.entry_power_switch = 1;
  s.entry_help = "←→で表示区間切り替え、Eキーで戻る";
  s.passing_help = "←→で表示区間切り替え、Rキーで戻る";
  s.team_heading = "所属大学";
  s.team_list_heading = "大学名";
  s.best_headings[0] = "5千best";
  s.best_headings[1] = "1万best";
  s.best_headings[2] = "ハーフbest";
  s.models = univ_runner_model;
  s.anims = univ_runner_anim;
  s.anim_length = univ_runner_anim_length;
  s.anim_time = univ_runner_anim_time;
  s.overlays = d.view_overlays;
  return s;
}

}  // namespace

// Built from the current world tables, with the current date, weather and wind. The cards come
// last, after fatigue_to_subtract is set, because univ_cards reads the finished source.
relay_view_source relay_live_source(const univ_relay_desc& d) {
  relay_view_source s = make_source(g_live_store, d, univ_table, senshu_univ_table, race_stage_count, course_rows,
                                    course_elevation, base_power_rank);
  s.year = game_year;
  s.month = game_month;
  s.weather = weather_class;
  s.wind = wind_class;
  s.title = d.view_title;
  s.end_label = "イベント終了＞＞";
  s.records = &hikakukiroku;
  s.fatigue_to_subtract = d.fatigue_added;  // the race has added it
  univ_cards(g_live_store, s);
  return s;
}

// The month comes from the descriptor rather than the game clock, since the previous edition is
// always shown for its own relay month.
relay_view_source relay_last_source(const univ_relay_desc& d) {
  relay_view_source s = make_source(g_last_store, d, last_univ_table, last_senshu_univ_table, last_race_stage_count,
                                    last_course_rows, last_course_elevation, base_power_rank_last_race);
  s.year = last_race_year;
  s.month = d.view_month;
  s.weather = last_race_weather;
  s.wind = last_race_wind;
  s.title = d.last_view_title;
  s.end_label = "戻る　　　　＞＞";
  s.records = nullptr;          // no comparison records with a previous edition
  s.fatigue_to_subtract = 0;    // the file holds the fatigue before the race
  s.entry_headings_always = 1;
  s.overlays = nullptr;         // the orders and calls belong to the live race
  univ_cards(g_last_store, s);
  return s;
}

// ---- the New-Year orders overlay -----------------------------------------------------------

void draw_orders_overlays(const relay_view_source& s, int f) {
  // The orders button is drawn before the followed-team check, so it appears on every frame,
  // including those where no team is followed.
  ekiden01_orders_button(camera_facing);
  const view_slots& v = *s.slots;
  // A negative slot means no team is followed, and a team that has finished gets no call.
  if (f < 0 || v.finished[f] == 1) return;
  double d = 0.0;
  // When the distance lies in no stage, the row falls back to 0. Otherwise the distance written to
  // d is truncated per 100 m, so 2350 gives row 23.
  if (view_stage_at(s, v.distance[f], &d) < 0) d = 0.0;
  ekiden01_call_effect(f, v.stage_now[f], static_cast<int>(d / 100.0), fixed_point_camera);
}

// ---- the relays' playbacks ---------------------------------------------------------------------
namespace {
// Fits the shared rank graph to the rank_graph hook, using the university analysis tables.
void live_rank_graph(int team, double distance) { rank_transition_graph(team, ANALYSIS_UNIV, 0, distance); }
}  // namespace

// Each playback's source lambda rebuilds the live source on every call, so what the playback shows
// follows the current race tables.
const playback_relay playback_ekiden10 = {
    .race_code = 10, .view = ekiden10_view, .source = [] { return relay_live_source(relay_ekiden10); },
    .entry_page = ekiden10_kukan_entry_view, .passing_page = ekiden10_passing_order_view, .confirm_end = 1,
    .orders_click = nullptr, .analysis = univ_time_analysis_view, .rank_graph = live_rank_graph,
    .course_page = course_info_ekiden, .setup = nullptr, .z_resets_side = 0,
    .graph_course_when_finished = 0, .facing_keys_each = 0};
const playback_relay playback_ekiden11 = {
    .race_code = 11, .view = ekiden11_view, .source = [] { return relay_live_source(relay_ekiden11); },
    .entry_page = ekiden11_kukan_entry_view, .passing_page = ekiden11_passing_order_view, .confirm_end = 1,
    .orders_click = nullptr, .analysis = univ_time_analysis_view, .rank_graph = live_rank_graph,
    .course_page = course_info_ekiden, .setup = nullptr, .z_resets_side = 0,
    .graph_course_when_finished = 0, .facing_keys_each = 0};
// Only the New-Year playback has an orders click. Its entry page passes 0, so the fatigue the race
// added is subtracted.
const playback_relay playback_ekiden01 = {
    .race_code = 1, .view = ekiden01_view, .source = [] { return relay_live_source(relay_ekiden01); },
    .entry_page = [] { ekiden01_kukan_entry_view(0); }, .passing_page = ekiden01_passing_order_view,
    .confirm_end = 1, .orders_click = ekiden01_orders_button_clicked,
    .analysis = univ_time_analysis_view, .rank_graph = live_rank_graph,
    .course_page = course_info_ekiden, .setup = nullptr, .z_resets_side = 0,
    .graph_course_when_finished = 0, .facing_keys_each = 0};

// ---- the relays' pages --------------------------------------------------------------------------
void ekiden10_kukan_entry_view() { kukan_entry_view(relay_live_source(relay_ekiden10)); }
void ekiden11_kukan_entry_view() { kukan_entry_view(relay_live_source(relay_ekiden11)); }
// Before the race has added fatigue, before_race 1 stops the entry page from subtracting it.
void ekiden01_kukan_entry_view(int before_race) {
  relay_view_source s = relay_live_source(relay_ekiden01);
  if (before_race == 1) s.fatigue_to_subtract = 0;  // the race has not added it yet
  kukan_entry_view(s);
}
void ekiden10_passing_order_view() { passing_order_view(relay_live_source(relay_ekiden10)); }
void ekiden11_passing_order_view() { passing_order_view(relay_live_source(relay_ekiden11)); }
void ekiden01_passing_order_view() { passing_order_view(relay_live_source(relay_ekiden01)); }

// ---- the relays' views ------------------------------------------------------------------------

void ekiden10_view() { relay_view_frame(relay_live_source(relay_ekiden10)); }
void ekiden11_view() { relay_view_frame(relay_live_source(relay_ekiden11)); }
void ekiden01_view() { relay_view_frame(relay_live_source(relay_ekiden01)); }

