// The live view of the four high-school relays: the frame, the stage-entry
// and passing-order pages and the playback rows, each a thin entry point over
// the relay view of every family with the meet's live source.
#include "koukou_races/koukou_relay.h"
#include "race_tools/time_analysis.h"
#include "race_view/race_view.h"

// The area that the playback rows' lambdas read. koukou_play_race sets it before playback starts,
// so every page of the row shows that area.
int32_t koukou_view_area = 0;

// Each entry point builds a fresh live source from the descriptor and area on every call, so it
// reflects the tables as they stand at that moment.
void koukou_race_view(const koukou_relay_desc& d, int area) { relay_view_frame(koukou_live_source(d, area)); }
void koukou_kukan_entry_view(const koukou_relay_desc& d, int area) { kukan_entry_view(koukou_live_source(d, area)); }
void koukou_kukan_entry_draw(const koukou_relay_desc& d, int area) { kukan_entry_draw(koukou_live_source(d, area)); }
void koukou_passing_order_view(const koukou_relay_desc& d, int area) {
  passing_order_view(koukou_live_source(d, area));
}
void koukou_passing_order_draw(const koukou_relay_desc& d, int area) {
  passing_order_draw(koukou_live_source(d, area));
}

// The national relays have one area, so they always pass area 0.
void yosenkoukou_view(int todoufuken) { koukou_race_view(koukou_relay_yosenkoukou, todoufuken); }
void tikutaikai_view(int tiku) { koukou_race_view(koukou_relay_tikutaikai, tiku); }
void ekidenkoukou_view() { koukou_race_view(koukou_relay_ekidenkoukou, 0); }
void ekidenima_view() { koukou_race_view(koukou_relay_ekidenima, 0); }

// The stage-entry pages come in a view form and a draw form for each relay, and both pass the area
// on unchanged.
void yosenkoukou_kukan_entry_view(int todoufuken) { koukou_kukan_entry_view(koukou_relay_yosenkoukou, todoufuken); }
void tikutaikai_kukan_entry_view(int tiku) { koukou_kukan_entry_view(koukou_relay_tikutaikai, tiku); }
void ekidenkoukou_kukan_entry_view() { koukou_kukan_entry_view(koukou_relay_ekidenkoukou, 0); }
void ekidenima_kukan_entry_view() { koukou_kukan_entry_view(koukou_relay_ekidenima, 0); }
void yosenkoukou_kukan_entry_draw(int todoufuken) { koukou_kukan_entry_draw(koukou_relay_yosenkoukou, todoufuken); }
void tikutaikai_kukan_entry_draw(int tiku) { koukou_kukan_entry_draw(koukou_relay_tikutaikai, tiku); }
void ekidenkoukou_kukan_entry_draw() { koukou_kukan_entry_draw(koukou_relay_ekidenkoukou, 0); }
void ekidenima_kukan_entry_draw() { koukou_kukan_entry_draw(koukou_relay_ekidenima, 0); }

// The passing-order pages come in a view form and a draw form for each relay, with the same area
// rule.
void yosenkoukou_passing_order_view(int todoufuken) { koukou_passing_order_view(koukou_relay_yosenkoukou, todoufuken); }
void tikutaikai_passing_order_view(int tiku) { koukou_passing_order_view(koukou_relay_tikutaikai, tiku); }
void ekidenkoukou_passing_order_view() { koukou_passing_order_view(koukou_relay_ekidenkoukou, 0); }
void ekidenima_passing_order_view() { koukou_passing_order_view(koukou_relay_ekidenima, 0); }
void yosenkoukou_passing_order_draw(int todoufuken) { koukou_passing_order_draw(koukou_relay_yosenkoukou, todoufuken); }
void tikutaikai_passing_order_draw(int tiku) { koukou_passing_order_draw(koukou_relay_tikutaikai, tiku); }
void ekidenkoukou_passing_order_draw() { koukou_passing_order_draw(koukou_relay_ekidenkoukou, 0); }
void ekidenima_passing_order_draw() { koukou_passing_order_draw(koukou_relay_ekidenima, 0); }

namespace {

// One playback row over a meet: the area from koukou_view_area; G gets the
// whole course for a finished school; B the high-school time analysis; Z
// straightens the top-down camera too; 4 and 6 each turn the camera round.
template <const koukou_relay_desc& D>
playback_relay meet_playback_row() {
  // D is a template argument, so each lambda names its relay without capturing anything. Every
  // page reads koukou_view_area when it is called, not when the row is built.
  return {.race_code = D.koukou_ekiden_kind,
          .view = [] { koukou_race_view(D, koukou_view_area); },
          .source = [] { return koukou_live_source(D, koukou_view_area); },
          .entry_page = [] { koukou_kukan_entry_view(D, koukou_view_area); },
          .passing_page = [] { koukou_passing_order_view(D, koukou_view_area); },
          .confirm_end = 1,
          .orders_click = nullptr,
          .analysis = [](int kind) { koukou_time_analysis_view(kind, koukou_view_area); },
          .rank_graph = [](int slot, double distance) { rank_transition_graph(slot, ANALYSIS_KOUKOU, 0, distance); },
          .course_page = course_info_ekiden,
          .setup = nullptr,
          .z_resets_side = 1,
          .graph_course_when_finished = 1,
          .facing_keys_each = 1};
}

}  // namespace

// One row is built per relay from its descriptor. The descriptor's playback field can point the
// relay at its row.
const playback_relay playback_yosenkoukou = meet_playback_row<koukou_relay_yosenkoukou>();
const playback_relay playback_tikutaikai = meet_playback_row<koukou_relay_tikutaikai>();
const playback_relay playback_ekidenkoukou = meet_playback_row<koukou_relay_ekidenkoukou>();
const playback_relay playback_ekidenima = meet_playback_row<koukou_relay_ekidenima>();

// The order matters. The area is set first because setup and the rows read it.
// koukou_playback_setup passes the player's school position, which is -1 when that school is not
// in the field. The loop runs only when the descriptor has a playback row.
void koukou_play_race(const koukou_relay_desc& d, int area) {
  koukou_view_area = area;
  koukou_playback_setup();
  koukou_tint_field(race_school_list, koukou_field_schools);
  if (d.playback) race_playback_loop(*d.playback);
}
