// The replays of the high-school previous editions (VTR再生): the edition that
// the previous-edition page has loaded, played in the high-school live view.
#pragma once

#include <cstdint>

#include "koukou_races/koukou_relay.h"
#include "race_view/race_view.h"

// The loaded edition as the views' source: slots 0..N-1 of race_koukou_table
// (school ids last_race_school_list, N = koukou_last_schools), the 15N runner
// slots of race_senshu_koukou_table, the previous edition's course copies,
// year, weather and wind, the replay's title for area `index`, the fatigue as
// the file holds it (before the race added any), no comparison records.
relay_view_source koukou_last_source(const koukou_relay_desc& d, int index);

// The area of the edition being replayed (the prefecture or region; 0 for the
// national meets): the playback's entry points read it.
extern int32_t koukou_replay_area;

// The first entry of a replay: paused at 0, no fixed point, the top-down
// camera off at its start and straight, the camera on the player's slot
// (place 1 when his school is not in the edition), the figures of slots
// 0..N-1 in their schools' colours.
void koukou_replay_prepare(const relay_view_source& s);
// The playback loop's row of the meet's replay.
const playback_relay& koukou_replay_row(const koukou_relay_desc& d);
// Plays the loaded edition of area `area` until the player ends it: a fresh
// replay while replay_prepared is 0, else where it stood.
void koukou_replay_play(const koukou_relay_desc& d, int area);

// The members: the replay (VTR再生) of each meet, its frame, and its
// stage-entry and passing-order pages with their drawers.
void yosenkoukou_replay_setup(int32_t todoufuken);
void tikutaikai_replay_setup(int32_t tiku);
void ekidenkoukou_replay_setup();
void ekidenima_replay_setup();
void yosenkoukou_replay(int32_t todoufuken);
void tikutaikai_replay(int32_t tiku);
void ekidenkoukou_replay();
void ekidenima_replay();
void yosenkoukou_replay_kukan_entry_view(int32_t todoufuken);
void tikutaikai_replay_kukan_entry_view(int32_t tiku);
void ekidenkoukou_replay_kukan_entry_view();
void ekidenima_replay_kukan_entry_view();
void yosenkoukou_replay_kukan_entry_draw(int32_t todoufuken);
void tikutaikai_replay_kukan_entry_draw(int32_t tiku);
void ekidenkoukou_replay_kukan_entry_draw();
void ekidenima_replay_kukan_entry_draw();
void yosenkoukou_replay_passing_order_view(int32_t todoufuken);
void tikutaikai_replay_passing_order_view(int32_t tiku);
void ekidenkoukou_replay_passing_order_view();
void ekidenima_replay_passing_order_view();
void yosenkoukou_replay_passing_order_draw(int32_t todoufuken);
void tikutaikai_replay_passing_order_draw(int32_t tiku);
void ekidenkoukou_replay_passing_order_draw();
void ekidenima_replay_passing_order_draw();
