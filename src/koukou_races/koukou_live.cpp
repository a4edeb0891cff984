// The live view of a high-school relay, its side of the race routine: the
// view tables of the field (rank transition, entry ranks), the playback state
// and the figures' colours before the playback, and the rebuild of an area's
// field when its race is shown again after other areas were computed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/unicolor.h"
#include "world/world.h"

namespace {
const koukou_rec& live_school(int i) { return koukou_table[race_school_list[i]]; }
senshu_koukou_rec& live_runner(int j) { return senshu_koukou_table[race_runner_list[j]]; }
}  // namespace

void koukou_view_tables(const koukou_relay_desc& d) {
  koukou_view_tables({koukou_field_schools, koukou_field_runners, race_stage_count, course_rows, race_school_list,
                      live_school, live_runner, d.krelay});
}

int koukou_field_slot(int school) {
  if (school < 0) return -1;
  for (int i = 0; i < koukou_field_schools && i < RACE_KOUKOU_SLOTS; ++i)
    if (race_school_list[i] == school) return i;
  return -1;
}

void koukou_playback_setup() {
  race_playback_setup(koukou_field_slot(player_koukou));
}

void koukou_tint_field() {
  for (int i = 0; i < koukou_field_schools && i < RACE_KOUKOU_SLOTS; ++i)
    if (koukou_runner_model[i] >= 0) unicolor_tint_koukou_model(koukou_runner_model[i], race_school_list[i]);
}

bool koukou_rebuild_area(const koukou_relay_desc& d, int p) {
  if (!load_course_limited(d.course, d.count_fail, d.slope_fail, d.echo_fail, d.stages, KOUKOU_STAGE_MAX_ROWS))
    return false;
  const int n = d.area_kind == KAREA_REGION ? koukou_build_field(d, -1, p) : koukou_build_field(d, p, -1);
  if (n < 1) return false;
  char path[128];
  koukou_history_path(d, d.hikaku_last_file, p, path, sizeof path);
  hikakukiroku_load_path(path);  // the records as they stood before the race; none when missing
  koukou_view_tables(d);
  return true;
}

void koukou_best_cell(double best, char* out, int size) {
  const long long t = static_cast<long long>(std::trunc(best));
  std::snprintf(out, size, "%2lld分%02lld秒", t / 60, t % 60);
}

void koukou_runner_card(const senshu_koukou_rec& r, int fatigue_to_subtract, koukou_card_text& out) {
  auto letter = [](int32_t trait) { return rank_letter(ability_rank(trait)); };
  if (r.injured == 1)
    std::snprintf(out.state, sizeof out.state, "怪我有 疲労%d 調子%d", r.fatigue, r.condition);
  else
    std::snprintf(out.state, sizeof out.state, "疲労%d 調子%d 突破%d", r.fatigue - fatigue_to_subtract, r.condition,
                  r.limit_breaks);
  std::snprintf(out.running, sizeof out.running, "スピ%s スタ%s 登%s 下%s 単%s", rank_letter(r.speed_rank),
                rank_letter(r.stamina_rank), letter(r.uphill), letter(r.downhill), letter(r.solo));
  std::snprintf(out.character, sizeof out.character, "気%s カリ%s 風%s 暑%s 寒%s", letter(r.temper), letter(r.charisma),
                letter(r.wind_res), letter(r.heat_res), letter(r.cold_res));
}

// ---- the live source -------------------------------------------------------------------------

namespace {

// What a runner card is written from: a card is written again only when one
// of these changed (the source is built on every frame of the playback).
struct card_key {
  int32_t id, fatigue_to_subtract, fatigue, condition, injured, limit_breaks, speed_rank, stamina_rank;
  int32_t traits[8];
  bool operator==(const card_key&) const = default;
};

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
koukou_view_store g_live;

// A best time of the world (double seconds) as the view's whole seconds.
int32_t whole_seconds(double best) { return static_cast<int32_t>(std::trunc(best)); }

// The card of runner slot j, written anew when what it shows changed.
void live_card(koukou_view_store& st, int j, const senshu_koukou_rec& r, int fatigue_to_subtract) {
  const card_key key{race_runner_list[j], fatigue_to_subtract, r.fatigue, r.condition, r.injured, r.limit_breaks,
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

// The header title of area `area`'s meet as a format of the year: the area's
// name (its '%' doubled) in place of the desc's "%s".
const char* live_title(koukou_view_store& st, const koukou_relay_desc& d, int area) {
  const char* at = std::strstr(d.view_title, "%s");
  if (d.area_kind == KAREA_NATIONAL || !at) return d.view_title;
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
  std::snprintf(st.title, sizeof st.title, "%.*s%s%s", static_cast<int>(at - d.view_title), d.view_title, escaped,
                at + 2);
  return st.title;
}

}  // namespace

relay_view_source koukou_live_source(const koukou_relay_desc& d, int area) {
  koukou_view_store& st = g_live;
  const int n = std::clamp<int>(koukou_field_schools, 0, RACE_KOUKOU_SLOTS);
  const int m = std::clamp<int>(koukou_field_runners, 0, RACE_SENSHU_KOUKOU_SLOTS);
  std::fill(st.slot_of, st.slot_of + KOUKOU_COUNT, -1);
  for (int i = 0; i < n; ++i) {
    const int id = race_school_list[i];
    if (id >= 0 && id < KOUKOU_COUNT && st.slot_of[id] < 0) st.slot_of[id] = i;
    const koukou_rec& t = koukou_table[id];
    view_team& v = st.teams[i];
    v.name = t.name;
    v.in_race = 1;
    v.final_place = t.race_place_history[d.krelay].place[0];
    v.total = t.race_place_history[d.krelay].total[0];
    v.row_times = t.row_times;
    for (int k = 0; k < MAX_STAGES; ++k) st.runner_of[i][k] = -1;
  }
  for (int j = 0; j < m; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
    view_runner& v = st.runners[j];
    v = view_runner{};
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
    live_card(st, j, r, d.fatigue_added);  // the race has added its fatigue
  }
  relay_view_source s{};
  s.team_count = n;
  s.teams = st.teams;
  s.runner_count = m;
  s.runners = st.runners;
  s.runner_of = st.runner_of;
  s.slots = &view_slots_wide;
  s.player_team = koukou_field_slot(player_koukou);
  s.race_code = d.koukou_ekiden_kind;
  s.stage_count = std::clamp<int>(race_stage_count, 0, MAX_STAGES);
  s.rows = course_rows;
  s.elevation = course_elevation;
  s.year = game_year;
  s.month = game_month;
  s.weather = weather_class;
  s.wind = wind_class;
  s.title = live_title(st, d, area);
  s.title_x = 0;
  s.title_y = 0;
  s.end_label = "イベント終了＞＞";
  s.strip_toggle = 0;
  s.records = &hikakukiroku;
  s.records_from_year = 2;
  s.fatigue_to_subtract = d.fatigue_added;  // the race has added it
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
