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

// The replay's title by koukou_ekiden_kind, a format of the year ("%s": the area's name).
const char* const kTitles[4] = {"%d年高校駅伝%s予選", "%d年全国高校駅伝", "%d年高校駅伝%s地区大会",
                                "%d年春の高校居間駅伝"};

}  // namespace

relay_view_source koukou_last_source(const koukou_relay_desc& d, int index) {
  // the file holds the fatigue before the race added any
  relay_view_source s = koukou_field_view_source(koukou_last_view_source(d), d, KVIEW_LAST,
                                                 kTitles[d.koukou_ekiden_kind], index, 0);
  s.elevation = last_course_elevation;
  s.year = last_race_year;
  s.month = 0;
  s.weather = last_race_weather;
  s.wind = last_race_wind;
  s.records = nullptr;  // no comparison records with a previous edition
  return s;
}

// ---- the replay ----------------------------------------------------------------------------

int32_t koukou_replay_area = 0;

void koukou_replay_prepare(const relay_view_source& s) {
  race_playback_setup(relay_view_in_race(s, s.player_team) ? s.player_team : -1);
  koukou_tint_field(last_race_school_list, s.team_count);
}

namespace {

// The replay's row of the playback loop: Enter or the end label leave without
// a question, the set-up only on a fresh replay, Z straightens the top-down
// camera too, G and B over the edition, the edition's course page, 4 and 6
// each turning the camera round.
template <const koukou_relay_desc& D>
playback_relay replay_row() {
  playback_relay p{};
  p.race_code = D.koukou_ekiden_kind;
  p.view = [] { relay_view_frame(koukou_last_source(D, koukou_replay_area)); };
  p.source = [] { return koukou_last_source(D, koukou_replay_area); };
  p.entry_page = [] { kukan_entry_view(koukou_last_source(D, koukou_replay_area)); };
  p.passing_page = [] { passing_order_view(koukou_last_source(D, koukou_replay_area)); };
  p.confirm_end = 0;
  p.analysis = [](int kind) { koukou_replay_time_analysis_view(kind, koukou_replay_area); };
  p.rank_graph = [](int slot, double distance) { rank_transition_graph(slot, ANALYSIS_KOUKOU, 1, distance); };
  p.course_page = course_info_last_ekiden;
  p.setup = koukou_replay_prepare;
  p.z_resets_side = 1;
  p.graph_course_when_finished = 1;
  p.facing_keys_each = 1;
  return p;
}
const playback_relay kReplayRows[4] = {replay_row<koukou_relay_yosenkoukou>(), replay_row<koukou_relay_ekidenkoukou>(),
                                       replay_row<koukou_relay_tikutaikai>(), replay_row<koukou_relay_ekidenima>()};

}  // namespace

const playback_relay& koukou_replay_row(const koukou_relay_desc& d) { return kReplayRows[d.koukou_ekiden_kind]; }

void koukou_replay_play(const koukou_relay_desc& d, int area) {
  koukou_replay_area = area;
  race_playback_loop(koukou_replay_row(d));
}

// ---- the members -----------------------------------------------------------------------------

void yosenkoukou_replay_setup(int32_t p) { koukou_replay_play(koukou_relay_yosenkoukou, p); }
void tikutaikai_replay_setup(int32_t t) { koukou_replay_play(koukou_relay_tikutaikai, t); }
void ekidenkoukou_replay_setup() { koukou_replay_play(koukou_relay_ekidenkoukou, 0); }
void ekidenima_replay_setup() { koukou_replay_play(koukou_relay_ekidenima, 0); }
void yosenkoukou_replay(int32_t p) { relay_view_frame(koukou_last_source(koukou_relay_yosenkoukou, p)); }
void tikutaikai_replay(int32_t t) { relay_view_frame(koukou_last_source(koukou_relay_tikutaikai, t)); }
void ekidenkoukou_replay() { relay_view_frame(koukou_last_source(koukou_relay_ekidenkoukou, 0)); }
void ekidenima_replay() { relay_view_frame(koukou_last_source(koukou_relay_ekidenima, 0)); }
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
