// Pieces shared by the runner screen's page and its controller.
#pragma once

#include <cstdint>

#include "frame/runner_cards.h"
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

// The card cells are the runner list's (frame/runner_cards.h), shared with the
// recruiting page's runner card: no date, not run, the time lines, the results
// rows and the high-school card's blocks.
using roster_detail::draw_koukou_bests;
using roster_detail::draw_koukou_results;
using roster_detail::draw_result_cells;
using roster_detail::draw_time_cell;
using roster_detail::draw_time_line;
using roster_detail::no_date;
using roster_detail::not_run;
// The university card's blocks, shared with the graduates browser: the
// training target's label, the 5000 m at entrance with the latest and best
// times, and the results of the relays, races and league meets by year.
const char* target_label(int32_t target);
void draw_univ_times(const senshu_univ_rec& u);
void draw_univ_results(const senshu_univ_rec& u);

}  // namespace runner_screen_detail
