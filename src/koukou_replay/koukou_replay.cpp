// The replays of the high-school previous editions: the loaded edition as the
// views' source, and the four members' entry points over the live view.
#include "koukou_replay/koukou_replay.h"

#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_tools/time_analysis.h"
#include "race_view/last_race_page.h"
#include "world/unicolor.h"
#include "world/world.h"

namespace {

// The replay's title as a header format with the year: "%d年高校駅伝<area>予選",
// "%d年高校駅伝<area>地区大会", "%d年全国高校駅伝", "%d年春の高校居間駅伝".
const char* replay_title(const koukou_relay_desc& d, int index) {
  static char title[96];
  const area_rec* areas = d.area_kind == KAREA_PREFECTURE ? todoufuken_table
                          : d.area_kind == KAREA_REGION   ? tiku_table
                                                          : nullptr;
  const int count = d.area_kind == KAREA_PREFECTURE ? TODOUFUKEN_COUNT : TIKU_COUNT;
  if (!areas) return d.koukou_ekiden_kind == 3 ? "%d年春の高校居間駅伝" : "%d年全国高校駅伝";
  // the area's name goes into the format: a '%' in it is written twice
  char name[2 * NAME_LEN + 1] = "";
  if (index >= 0 && index < count) {
    int o = 0;
    for (int i = 0; i < NAME_LEN && areas[index].name[i] != '\0'; ++i) {
      if (areas[index].name[i] == '%') name[o++] = '%';
      name[o++] = areas[index].name[i];
    }
    name[o] = '\0';
  }
  std::snprintf(title, sizeof title, "%%d年高校駅伝%s%s", name,
                d.area_kind == KAREA_PREFECTURE ? "予選" : "地区大会");
  return title;
}

}  // namespace

relay_view_source koukou_last_source(const koukou_relay_desc& d, int index) {
  const koukou_view_source field = koukou_last_view_source(d);
  relay_view_source s = koukou_field_view_source(field, d, KVIEW_LAST);
  s.elevation = last_course_elevation;
  s.year = last_race_year;
  s.month = 0;
  s.weather = last_race_weather;
  s.wind = last_race_wind;
  s.title = replay_title(d, index);
  s.end_label = "イベント終了＞＞";
  s.records = nullptr;        // no comparison records with a previous edition
  s.fatigue_to_subtract = 0;  // the file holds the fatigue before the race added any
  return s;
}

// ---- the replay ----------------------------------------------------------------------------

int32_t koukou_replay_area = 0;

void koukou_replay_prepare(const relay_view_source& s) {
  race_playback_setup(relay_view_in_race(s, s.player_team) ? s.player_team : -1);
  for (int i = 0; i < s.team_count; ++i)
    if (s.models[i] >= 0) unicolor_tint_koukou_model(s.models[i], last_race_school_list[i]);
}

namespace {

// The replay's row of the playback loop: Enter or the end label leave without
// a question, the set-up only on a fresh replay, Z straightens the top-down
// camera too, G and B over the edition, the edition's course page.
template <const koukou_relay_desc& D>
playback_relay replay_row() {
  playback_relay p{};
  p.race_code = D.koukou_ekiden_kind;
  p.view = [] { univ_race_view(koukou_last_source(D, koukou_replay_area)); };
  p.source = [] { return koukou_last_source(D, koukou_replay_area); };
  p.entry_page = [] { kukan_entry_view(koukou_last_source(D, koukou_replay_area)); };
  p.passing_page = [] { passing_order_view(koukou_last_source(D, koukou_replay_area)); };
  p.confirm_end = 0;
  p.analysis = [](int kind) { koukou_replay_time_analysis_view(kind, koukou_replay_area); };
  // a finished school stands past the finish: its graph runs to the course's end
  p.rank_graph = [](int slot, double distance) {
    const double course = relay_view_course_metres(koukou_last_source(D, koukou_replay_area));
    rank_transition_graph(slot, ANALYSIS_KOUKOU, 1, distance < course ? distance : course);
  };
  p.course_page = course_info_last_ekiden;
  p.setup = koukou_replay_prepare;
  p.z_resets_side = 1;
  return p;
}
const playback_relay kReplayRows[4] = {replay_row<koukou_relay_yosenkoukou>(), replay_row<koukou_relay_ekidenkoukou>(),
                                       replay_row<koukou_relay_tikutaikai>(), replay_row<koukou_relay_ekidenima>()};

}  // namespace

void koukou_replay_play(const koukou_relay_desc& d, int area) {
  koukou_replay_area = area;
  race_playback_loop(kReplayRows[d.koukou_ekiden_kind]);
}

// ---- the members -----------------------------------------------------------------------------

void yosenkoukou_replay_setup(int32_t p) { koukou_replay_play(koukou_relay_yosenkoukou, p); }
void tikutaikai_replay_setup(int32_t t) { koukou_replay_play(koukou_relay_tikutaikai, t); }
void ekidenkoukou_replay_setup() { koukou_replay_play(koukou_relay_ekidenkoukou, 0); }
void ekidenima_replay_setup() { koukou_replay_play(koukou_relay_ekidenima, 0); }
void yosenkoukou_replay(int32_t p) { univ_race_view(koukou_last_source(koukou_relay_yosenkoukou, p)); }
void tikutaikai_replay(int32_t t) { univ_race_view(koukou_last_source(koukou_relay_tikutaikai, t)); }
void ekidenkoukou_replay() { univ_race_view(koukou_last_source(koukou_relay_ekidenkoukou, 0)); }
void ekidenima_replay() { univ_race_view(koukou_last_source(koukou_relay_ekidenima, 0)); }
void yosenkoukou_replay_kukan_entry_view(int32_t p) { kukan_entry_view(koukou_last_source(koukou_relay_yosenkoukou, p)); }
void tikutaikai_replay_kukan_entry_view(int32_t t) { kukan_entry_view(koukou_last_source(koukou_relay_tikutaikai, t)); }
void ekidenkoukou_replay_kukan_entry_view() { kukan_entry_view(koukou_last_source(koukou_relay_ekidenkoukou, 0)); }
void ekidenima_replay_kukan_entry_view() { kukan_entry_view(koukou_last_source(koukou_relay_ekidenima, 0)); }
void yosenkoukou_replay_kukan_entry_draw(int32_t p) { kukan_entry_draw(koukou_last_source(koukou_relay_yosenkoukou, p)); }
void tikutaikai_replay_kukan_entry_draw(int32_t t) { kukan_entry_draw(koukou_last_source(koukou_relay_tikutaikai, t)); }
void ekidenkoukou_replay_kukan_entry_draw() { kukan_entry_draw(koukou_last_source(koukou_relay_ekidenkoukou, 0)); }
void ekidenima_replay_kukan_entry_draw() { kukan_entry_draw(koukou_last_source(koukou_relay_ekidenima, 0)); }
void yosenkoukou_replay_passing_order_view(int32_t p) {
  passing_order_view(koukou_last_source(koukou_relay_yosenkoukou, p));
}
void tikutaikai_replay_passing_order_view(int32_t t) {
  passing_order_view(koukou_last_source(koukou_relay_tikutaikai, t));
}
void ekidenkoukou_replay_passing_order_view() { passing_order_view(koukou_last_source(koukou_relay_ekidenkoukou, 0)); }
void ekidenima_replay_passing_order_view() { passing_order_view(koukou_last_source(koukou_relay_ekidenima, 0)); }
void yosenkoukou_replay_passing_order_draw(int32_t p) {
  passing_order_draw(koukou_last_source(koukou_relay_yosenkoukou, p));
}
void tikutaikai_replay_passing_order_draw(int32_t t) {
  passing_order_draw(koukou_last_source(koukou_relay_tikutaikai, t));
}
void ekidenkoukou_replay_passing_order_draw() { passing_order_draw(koukou_last_source(koukou_relay_ekidenkoukou, 0)); }
void ekidenima_replay_passing_order_draw() { passing_order_draw(koukou_last_source(koukou_relay_ekidenima, 0)); }
