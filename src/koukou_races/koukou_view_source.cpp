// A field of a high-school relay as the views' table by slot: the part of the
// view source the live race and a previous edition share. Team slot i is the
// field's school i, runner slot j the field's runner j on the slot of his
// school; the stage entries, places, times and rows are those of the relay.
#include <algorithm>
#include <cmath>

#include "frame/frame.h"
#include "koukou_races/koukou_relay.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

// A best time of the world (double seconds) as the view's whole seconds.
int32_t whole_seconds(double best) { return static_cast<int32_t>(std::trunc(best)); }

// The tables of one source; the live race and the previous edition keep their
// own, so that both can be held at once.
struct koukou_view_store {
  view_team teams[RACE_KOUKOU_SLOTS];
  view_runner runners[RACE_SENSHU_KOUKOU_SLOTS];
  int32_t runner_of[RACE_KOUKOU_SLOTS][MAX_STAGES];
  int32_t slot_of[KOUKOU_COUNT];
};
koukou_view_store g_stores[2];

}  // namespace

relay_view_source koukou_field_view_source(const koukou_view_source& f, const koukou_relay_desc& d, int store) {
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
    v.best[0] = whole_seconds(r.best_1500);
    v.best[1] = whole_seconds(r.best_5000);
    v.best[2] = whole_seconds(r.best_10000);
    v.best_rank[0] = entry_rank_1500[v.team][v.stage];
    v.best_rank[1] = entry_rank_5000[v.team][v.stage];
    v.best_rank[2] = entry_rank_10000[v.team][v.stage];
    view_runner_card_fields(v, r);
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
  s.seed_places = 0;
  s.finish_spot_base = n + 1;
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
