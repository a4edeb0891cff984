// Pieces shared by the runner screen's page and its controller.
#pragma once

#include <cstdint>
#include <cstring>

#include "world/records.h"

namespace runner_screen_detail {

// A NUL-terminated copy of a fixed name or memo field (a full field without
// its NUL is cut at its last byte).
template <size_t N>
struct field_text {
  char s[N];
  explicit field_text(const char (&f)[N]) {
    std::memcpy(s, f, N);
    s[N - 1] = '\0';
  }
};
template <size_t N>
field_text<N> text_of(const char (&f)[N]) {
  return field_text<N>(f);
}

// Ids kept within the tables (a damaged value shows runner or school 0).
inline int32_t koukou_runner_safe(int32_t id) { return (id >= 0 && id < SENSHU_KOUKOU_COUNT) ? id : 0; }
inline int32_t univ_runner_safe(int32_t id) { return (id >= 0 && id < SENSHU_UNIV_COUNT) ? id : 0; }
inline int32_t koukou_safe(int32_t id) { return (id >= 0 && id < KOUKOU_COUNT) ? id : 0; }
inline int32_t univ_safe(int32_t id) { return (id >= 0 && id < UNIV_COUNT) ? id : 0; }
inline bool koukou_runner_ok(int32_t id) { return id >= 0 && id < SENSHU_KOUKOU_COUNT; }
inline bool koukou_ok(int32_t id) { return id >= 0 && id < KOUKOU_COUNT; }

// A stored time that is no result: a no-time mark (59940 for bests, 360001
// for race times, in either field type), a negative or a non-finite value.
// The hub screens draw such a cell empty and keep its label.
inline bool no_time(double seconds) { return !(seconds >= 0.0 && seconds < NO_BEST_TIME_F); }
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
