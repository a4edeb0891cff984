// A field of a high-school relay as the views' table by slot: the part of the
// view source the live race and a previous edition share. Team slot i is the
// field's school i, runner slot j the field's runner j on the slot of his
// school; the stage entries, places, times and rows are those of the relay.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "koukou_races/koukou_relay.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

// What a runner card is written from: a card is written again only when one
// of these changed (the source is built on every frame of the playback).
struct card_key {
  int32_t id, fatigue_to_subtract, fatigue, condition, injured, limit_breaks, speed_rank, stamina_rank;
  int32_t traits[8];
  bool operator==(const card_key&) const = default;
};

// The tables of one source; the live race and the previous edition keep their
// own, so that both can be held at once.
struct koukou_view_store {
  view_team teams[RACE_KOUKOU_SLOTS];
  view_runner runners[RACE_SENSHU_KOUKOU_SLOTS];
  int32_t runner_of[RACE_KOUKOU_SLOTS][MAX_STAGES];
  int32_t slot_of[KOUKOU_COUNT];
  koukou_card_text cards[RACE_SENSHU_KOUKOU_SLOTS];
  card_key card_keys[RACE_SENSHU_KOUKOU_SLOTS];
  int card_written[RACE_SENSHU_KOUKOU_SLOTS];
  char title[128];
};
koukou_view_store g_stores[2];

// A best time of the world (double seconds) as the view's whole seconds.
int32_t whole_seconds(double best) { return static_cast<int32_t>(std::trunc(best)); }

// The card of runner slot j (runner `id`), written anew when what it shows changed.
void runner_card(koukou_view_store& st, int j, int32_t id, const senshu_koukou_rec& r, int fatigue_to_subtract) {
  const card_key key{id, fatigue_to_subtract, r.fatigue, r.condition, r.injured, r.limit_breaks,
                     r.speed_rank, r.stamina_rank,
                     {r.uphill, r.downhill, r.solo, r.temper, r.charisma, r.wind_res, r.heat_res, r.cold_res}};
  if (!st.card_written[j] || !(st.card_keys[j] == key)) {
    koukou_runner_card(r, fatigue_to_subtract, st.cards[j]);
    st.card_keys[j] = key;
    st.card_written[j] = 1;
  }
  view_runner& v = st.runners[j];
  v.card[0] = st.cards[j].state;
  v.card[1] = st.cards[j].running;
  v.card[2] = st.cards[j].character;
}

// The header title as a format of the year: area `area`'s name (its '%'
// doubled) in place of the format's "%s".
const char* area_title(koukou_view_store& st, const koukou_relay_desc& d, const char* format, int area) {
  const char* at = std::strstr(format, "%s");
  if (d.area_kind == KAREA_NATIONAL || !at) return format;
  const bool region = d.area_kind == KAREA_REGION;
  const int count = region ? TIKU_COUNT : TODOUFUKEN_COUNT;
  const char* name = "";
  if (area >= 0 && area < count) name = region ? tiku_table[area].name : todoufuken_table[area].name;
  char escaped[2 * NAME_LEN + 1];
  int k = 0;
  for (int i = 0; i < NAME_LEN && name[i] != '\0'; ++i) {
    if (name[i] == '%') escaped[k++] = '%';
    escaped[k++] = name[i];
  }
  escaped[k] = '\0';
  std::snprintf(st.title, sizeof st.title, "%.*s%s%s", static_cast<int>(at - format), format, escaped, at + 2);
  return st.title;
}

}  // namespace

relay_view_source koukou_field_view_source(const koukou_view_source& f, const koukou_relay_desc& d, int store,
                                           const char* title_format, int area, int fatigue_to_subtract) {
  koukou_view_store& st = g_stores[store == KVIEW_LAST ? 1 : 0];
  const int n = std::clamp<int>(f.schools, 0, RACE_KOUKOU_SLOTS);
  const int m = std::clamp<int>(f.runners, 0, RACE_SENSHU_KOUKOU_SLOTS);
  std::fill(st.slot_of, st.slot_of + KOUKOU_COUNT, -1);
  for (int i = 0; i < n; ++i) {
    const int32_t id = f.school_ids[i];
    if (id >= 0 && id < KOUKOU_COUNT && st.slot_of[id] < 0) st.slot_of[id] = i;
    const koukou_rec& t = f.school(i);
    view_team& v = st.teams[i];
    v.name = t.name;
    v.in_race = 1;
    v.final_place = t.race_place_history[d.krelay].place[0];
    v.total = t.race_place_history[d.krelay].total[0];
    v.row_times = t.row_times;
    for (int k = 0; k < MAX_STAGES; ++k) st.runner_of[i][k] = -1;
  }
  for (int j = 0; j < m; ++j) {
    senshu_koukou_rec& r = f.runner(j);
    view_runner& v = st.runners[j];
    v = view_runner{};
    // a runner whose school is not in the field belongs to no slot and ran nothing here
    v.team = r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT ? st.slot_of[r.koukou_id] : -1;
    v.stage = v.team >= 0 ? koukou_entry(r, d.krelay) : NOT_RUN;
    v.name = r.name;
    v.grade = r.grade;
    if (v.stage < 0 || v.stage >= MAX_STAGES) {
      v.stage = NOT_RUN;
      v.rows = nullptr;
      continue;
    }
    if (st.runner_of[v.team][v.stage] < 0) st.runner_of[v.team][v.stage] = j;
    v.place = *koukou_place_slot(r, d.krelay);
    v.time = *koukou_time_slot(r, d.krelay);
    v.rows = r.stage_times[r.grade - 1];
    v.best_exact[0] = r.best_1500;
    v.best_exact[1] = r.best_5000;
    v.best_exact[2] = r.best_10000;
    for (int b = 0; b < 3; ++b) v.best[b] = whole_seconds(v.best_exact[b]);
    v.best_rank[0] = entry_rank_1500[v.team][v.stage];
    v.best_rank[1] = entry_rank_5000[v.team][v.stage];
    v.best_rank[2] = entry_rank_10000[v.team][v.stage];
    view_runner_card_fields(v, r);
    runner_card(st, j, f.runner_ids ? f.runner_ids[j] : j, r, fatigue_to_subtract);
  }
  relay_view_source s{};
  s.team_count = n;
  s.teams = st.teams;
  s.runner_count = m;
  s.runners = st.runners;
  s.runner_of = st.runner_of;
  s.slots = &view_slots_wide;
  s.player_team = player_koukou >= 0 && player_koukou < KOUKOU_COUNT ? st.slot_of[player_koukou] : -1;
  s.race_code = d.koukou_ekiden_kind;
  s.stage_count = std::clamp<int>(f.stages, 0, MAX_STAGES);
  s.rows = f.rows;
  s.title = area_title(st, d, title_format, area);
  s.title_x = 0;
  s.title_y = 0;
  s.end_label = "イベント終了＞＞";
  s.strip_toggle = 0;
  s.fatigue_to_subtract = fatigue_to_subtract;
  s.seed_places = 0;
  s.finish_spot_base = n + 1;
  s.entry_headings_always = 1;  // the headings stand on a page without entrants too
  s.entry_limit_columns = 1;
  s.entry_power_switch = 0;
  s.entry_sort_mark = 1;
  s.entry_help = "←→で表示区間切り替え、↑↓でページ切替、Eキーで戻る";
  s.passing_help = "←→で表示区間切り替え、↑↓でページ切替、Rキーで戻る";
  s.page_size = 20;
  s.page_label = "%d/%d頁";
  s.team_heading = "所属高校";
  s.team_list_heading = "高校名";
  s.best_headings[0] = "1500best";
  s.best_headings[1] = "5千best";
  s.best_headings[2] = "1万best";
  s.models = koukou_runner_model;
  s.anims = koukou_runner_anim;
  s.anim_length = koukou_runner_anim_length;
  s.anim_time = koukou_runner_anim_time;
  return s;
}
