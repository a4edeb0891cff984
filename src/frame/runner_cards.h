// The cells of a runner's card, drawn alike by the runner screen, the
// high-school card of a university runner or a graduate, and the recruiting
// page's card of a graduating high-school runner: time lines with their dates
// and the results rows by school year. A value nobody has set yet (no time, a
// race not run, no date) leaves an empty cell; the labels stay.
#pragma once

#include <cstdint>

#include "world/records.h"

namespace roster_detail {

// A date (year, month, day) nobody has set: year 0, as a new runner's dates.
inline bool no_date(const int32_t (&date)[3]) { return date[0] == 0; }
// A place or stage (0-based) or a league result stored as not run (-1).
inline bool not_run(int32_t v) { return v < 0; }

// One time line at (x, y): the label, then the time and its date when there
// are ones. A time never run leaves the label alone; a date never set (the
// entrance time a best starts from) leaves the time without its date.
// `date` nullptr: a line without a date.
void draw_time_line(int x, int y, const char* label, double time, const int32_t (*date)[3]);
// A results row's stage, place and time cells at the columns col[1..3] (a
// stage column below 0: none); a race not run leaves them empty.
void draw_result_cells(const int (&col)[4], int y, const char* place_format, int32_t stage, int32_t place,
                       double time);
// The high-school card's blocks: the 1500 m at entrance and the three bests,
// and the results of the relays and the all-school meets by school year.
void draw_koukou_bests(const senshu_koukou_rec& r);
void draw_koukou_results(const senshu_koukou_rec& r);

}  // namespace roster_detail
