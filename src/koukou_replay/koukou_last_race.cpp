// The previous editions of the four high-school relays over the one
// previous-edition page: the members differ in their descriptor, title, kind
// and area argument only.
#include "koukou_replay/koukou_last_race.h"

#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_replay.h"
#include "koukou_views/koukou_history.h"
#include "race_view/last_race_page.h"
#include "race_view/race_view.h"
#include "world/world.h"

// Given to every page descriptor as row_ids; all ten rows start empty.
int32_t last_view_row_schools[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// One previous-edition relay; its index in kMembers is the kind passed to the history views, and
// valid area indexes run from 0 to area_count - 1.
struct member {
  const koukou_relay_desc* relay;
  const char* title;  // "%d年%s予選" (year, area) or "%d年全国高校駅伝" (year)
  const area_rec* areas;
  int area_count;
};
// A null areas marks a member with a single edition: area_count 1, so only index 0 passes the
// check, and its title takes the year alone.
const member kMembers[4] = {
    {&koukou_relay_yosenkoukou, "%d年%s予選", todoufuken_table, TODOUFUKEN_COUNT},
    {&koukou_relay_ekidenkoukou, "%d年全国高校駅伝", nullptr, 1},
    {&koukou_relay_tikutaikai, "%d年%s地区大会", tiku_table, TIKU_COUNT},
    {&koukou_relay_ekidenima, "%d年春の高校居間駅伝", nullptr, 1},
};

// The edition being shown.
int g_kind = 0, g_index = 0;
// School id to its row k in last_race_school_list, -1 for a school outside the loaded field; show
// rebuilds it.
int32_t g_slot_of[KOUKOU_COUNT];

const member& shown() { return kMembers[g_kind]; }

// NUL-terminated copies of name fields (a full field is cut at its last byte).
const char* name_of(const char (&f)[NAME_LEN], char (&out)[NAME_LEN]) {
  std::memcpy(out, f, NAME_LEN);
  out[NAME_LEN - 1] = '\0';
  return out;
}

double team_row_time(int k, int s, int r) { return race_koukou_table[k].row_times[s][r]; }
// Returns one static buffer, so each call overwrites the name the previous call returned.
const char* team_name(int k) {
  static char s[NAME_LEN];
  return name_of(race_koukou_table[k].name, s);
}
int32_t team_id(int k) { return last_race_school_list[k]; }
bool team_is_player(int k) { return last_race_school_list[k] == player_koukou; }
// A runner whose school id is out of range, or whose school is not in the field, belongs to no row
// (-1).
int runner_team(int i) {
  const int32_t id = race_senshu_koukou_table[i].koukou_id;
  return id >= 0 && id < KOUKOU_COUNT ? g_slot_of[id] : -1;
}
int runner_stage(int i) { return koukou_entry(race_senshu_koukou_table[i], shown().relay->krelay); }
// The same single static buffer as team_name: copy the result before asking for the next name.
const char* runner_name(int i) {
  static char s[NAME_LEN];
  return name_of(race_senshu_koukou_table[i].name, s);
}
int runner_grade(int i) { return race_senshu_koukou_table[i].grade; }
// Maps grades 1..3 to rows 0..2; any other grade reads row 0.
int grade_index(int i) {
  const int g = race_senshu_koukou_table[i].grade;
  return g >= 1 && g <= 3 ? g - 1 : 0;
}
double runner_row_time(int i, int r) { return race_senshu_koukou_table[i].stage_times[grade_index(i)][r]; }
// A breakaway or dropped state counts as set only when it is above zero.
void runner_row_tags(int i, int r, int* pack, bool* breakaway, bool* dropped) {
  const senshu_koukou_rec& x = race_senshu_koukou_table[i];
  *pack = x.pack_states[grade_index(i)][r];
  *breakaway = x.breakaway_states[grade_index(i)][r] > 0;
  *dropped = x.dropped_states[grade_index(i)][r] > 0;
}

// With an area table, the area's name at g_index fills the format's %s; for example, kind 2 with
// index 3 takes tiku_table[3].
void title(char* out, int size) {
  const member& m = shown();
  if (!m.areas) {
    std::snprintf(out, size, m.title, last_race_year);
    return;
  }
  char area[NAME_LEN];
  std::snprintf(out, size, m.title, last_race_year, name_of(m.areas[g_index].name, area));
}

// These callbacks read g_kind and g_index, so show has to run before the page calls them.
void replay() { koukou_replay_play(*shown().relay, g_index); }
void results() { koukou_last_results_view(last_race_school_list[0], g_kind); }
void summary(int32_t school) { koukou_last_summary_view(school, g_kind); }

// Rebuilt on each call from the current edition, with 15 runner rows per school.
last_race_page_desc page() {
  last_race_page_desc d{};
  d.teams = koukou_last_schools;
  d.runners = 15 * koukou_last_schools;
  d.team_row_time = team_row_time;
  d.team_name = team_name;
  d.team_id = team_id;
  d.team_is_player = team_is_player;
  d.runner_team = runner_team;
  d.runner_stage = runner_stage;
  d.runner_name = runner_name;
  d.runner_grade = runner_grade;
  d.runner_row_time = runner_row_time;
  d.runner_row_tags = runner_row_tags;
  d.title = title;
  d.team_order_label = "高校順表示";
  d.click_hint = "高校名をクリックで概要表示";
  d.replay = replay;
  d.results = results;
  d.summary = summary;
  d.course = course_info_last_ekiden;
  d.row_ids = last_view_row_schools;
  return d;
}

// If a school id appears twice in the list, the later row wins.
void show(int kind, int index) {
  g_kind = kind;
  g_index = index;
  for (int32_t& s : g_slot_of) s = -1;
  for (int k = 0; k < koukou_last_schools; ++k)
    if (last_race_school_list[k] >= 0 && last_race_school_list[k] < KOUKOU_COUNT) g_slot_of[last_race_school_list[k]] = k;
}

// The read comes first, because show and koukou_view_tables read the tables it loads; on a bad
// index or a failed read, nothing after it runs.
void last_race(int kind, int index) {
  const member& m = kMembers[kind];
  if (index < 0 || index >= m.area_count) return;
  if (!koukou_read_last_dat(*m.relay, index)) return;
  show(kind, index);
  last_race_page_enter();
  koukou_view_tables(koukou_last_view_source(*m.relay));
  last_race_page_loop(page());
}

// Reads no file: it draws whatever edition the tables hold at the moment.
void last_race_draw(int kind, int index) {
  if (index < 0 || index >= kMembers[kind].area_count) return;
  show(kind, index);
  last_race_page_draw(page());
}

}  // namespace

// The kind numbers passed here follow the order of kMembers.
void yosenkoukou_last_race(int32_t todoufuken) { last_race(0, todoufuken); }
void tikutaikai_last_race(int32_t tiku) { last_race(2, tiku); }
void ekidenkoukou_last_race() { last_race(1, 0); }
void ekidenima_last_race() { last_race(3, 0); }
void yosenkoukou_last_race_draw(int32_t todoufuken) { last_race_draw(0, todoufuken); }
void tikutaikai_last_race_draw(int32_t tiku) { last_race_draw(2, tiku); }
void ekidenkoukou_last_race_draw() { last_race_draw(1, 0); }
void ekidenima_last_race_draw() { last_race_draw(3, 0); }
