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
