// Pieces shared by the runner screen's page and its controller.
#pragma once

#include <cstdint>

#include "frame/runner_list.h"
#include "world/records.h"

namespace runner_screen_detail {

// The field copy and the no-time test are the runner list's.
using roster_detail::field_text;
using roster_detail::no_time;
using roster_detail::koukou_top7_counts_no_time;
using roster_detail::text_of;

// Ids kept within the tables (a damaged value shows runner or school 0).
inline int32_t koukou_runner_safe(int32_t id) { return (id >= 0 && id < SENSHU_KOUKOU_COUNT) ? id : 0; }
inline int32_t univ_runner_safe(int32_t id) { return (id >= 0 && id < SENSHU_UNIV_COUNT) ? id : 0; }
inline int32_t koukou_safe(int32_t id) { return (id >= 0 && id < KOUKOU_COUNT) ? id : 0; }
inline int32_t univ_safe(int32_t id) { return (id >= 0 && id < UNIV_COUNT) ? id : 0; }
inline bool koukou_runner_ok(int32_t id) { return id >= 0 && id < SENSHU_KOUKOU_COUNT; }
inline bool koukou_ok(int32_t id) { return id >= 0 && id < KOUKOU_COUNT; }

// A date (year, month, day) nobody has set: year 0, as a new runner's dates.
inline bool no_date(const int32_t (&date)[3]) { return date[0] == 0; }
// A place or stage (0-based) or a league result stored as not run (-1).
inline bool not_run(int32_t v) { return v < 0; }

// The high-school card's blocks, shared by the runner screen and the card of a
// runner's high-school years: the 1500 m at entrance and the three bests, and
// the results of the relays and the all-school meets by school year.
void draw_koukou_bests(const senshu_koukou_rec& r);
void draw_koukou_results(const senshu_koukou_rec& r);
// The university card's blocks, shared with the graduates browser: the
// training target's label, the 5000 m at entrance with the latest and best
// times, and the results of the relays, races and league meets by year.
const char* target_label(int32_t target);
void draw_univ_times(const senshu_univ_rec& u);
void draw_univ_results(const senshu_univ_rec& u);

}  // namespace runner_screen_detail
