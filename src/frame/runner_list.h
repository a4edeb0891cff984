// The runner list: the pieces every list of a school's runners draws with
// (the roster pages, the relays' entry lists, the summer camp, the new game's
// university choice). The list state (roster_sort_key, best_or_latest,
// roster_twenty_rows, roster_page, list_row_ids) is shared by every runner
// list and never reset by a list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "world/records.h"

namespace roster_detail {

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

// A stored time that is no result: a no-time mark (59940 for bests, 360001
// for race times, in either field type), a negative or a non-finite value.
// The hub screens draw such a cell empty and keep its label.
inline bool no_time(double seconds) { return !(seconds >= 0.0 && seconds < NO_BEST_TIME_F); }

// True when a high school's stored top-seven average counts at least one
// runner without a time: such a runner adds 59940 s, so the sum of the seven
// reaches 59940 and the average 59940 / 7, far above any run time. The
// standings count those runners until the next recount (new game, the spring
// relay's entry, the recount labels), so right after a new game every school
// has the 5000 m and 10000 m averages of no time at all.
inline bool koukou_top7_counts_no_time(int32_t average) { return average >= NO_BEST_TIME / 7 || average < 0; }

// The sort key of one runner under roster_sort_key, or under the given key
// 0..20 (smaller comes first). The relays' entry lists sort by it as well.
double univ_roster_key(int32_t univ_runner);
double univ_roster_key(int32_t univ_runner, int32_t key);
double koukou_roster_key(int32_t koukou_runner);
// Keys 8..20, alike on both lists: limit breaks, fatigue, condition and the
// ten traits, the stronger first; 0 for any other key.
template <class Runner>
double state_trait_key(const Runner& r, int32_t key) {
  switch (key) {
    case 8: return -r.limit_breaks;
    case 9: return r.fatigue;
    case 10: return -r.condition;
    case 11: return -r.uphill;
    case 12: return -r.downhill;
    case 13: return -r.solo;
    case 14: return -r.temper;
    case 15: return -r.charisma;
    case 16: return -r.wind_res;
    case 17: return -r.heat_res;
    case 18: return -r.cold_res;
    case 19: return -r.stability;
    case 20: return -r.recovery;
    default: return 0.0;
  }
}
// Sorts ids[0..n) with their parallel keys ascending; equal keys keep their
// order (the callers pass ids ascending). A NaN key counts as the largest.
// n is at most 1600.
void sort_ids_by_keys(int32_t* ids, double* keys, int n);
// `count` row bands from y 49 at `pitch`: even bands dark green, all outlined.
void draw_row_bands(int count, int pitch);
// Fatigue, condition and the injury box of a row at y.
void draw_state_cells(int y, int32_t fatigue, int32_t condition, int32_t injured);
// The ten trait letters (uphill .. recovery) at x 340, 360 .. 520.
void draw_trait_cells(int y, const int32_t (&traits)[10]);
// The one place that decides what a stored time shows: its minutes and
// seconds (cut toward zero) in `format` into out, or an empty text and false
// for no time (see no_time). `format` takes the minutes and the seconds.
bool time_text(char* out, size_t size, double seconds, const char* format = "%3d分%02d秒");
template <size_t N>
bool time_text(char (&out)[N], double seconds, const char* format = "%3d分%02d秒") {
  return time_text(out, N, seconds, format);
}
// The cell of a stored time at (x, y) in time_text's format; nothing for no
// time, so the label beside it stands alone.
void draw_time_cell(int x, int y, double seconds, const char* format = "%3d分%02d秒");
// One high-school runner's row at y from the name on (x 70): name, ranks, state,
// traits, limit breaks, best 10000 m, 5000 m and 1500 m, and the "突破" head.
void draw_koukou_row(int32_t koukou_runner, int y);
// A head label: grey when it is the current sort key, green otherwise.
void draw_sort_head(int key, int x, int y, const char* text, int font);
// The heads of the ten trait columns, uphill .. recovery (also the signs of
// the special trainings 1..10).
extern const char* const trait_heads[10];
// The sort heads of a high-school list (the roster page, the relays' entry
// lists): speed, stamina, fatigue, condition, the traits, grade and the bests.
void koukou_list_heads_draw();
// The sort key of the high-school list's head under a click (the rows' "突破"
// head included), or -1.
int koukou_list_head_clicked();

// The university list of `univ` as its roster page shows it, for the pages
// that list the same runners (the roster page, the summer camp): the heads,
// the row bands, the rows of the page shown in the order of roster_sort_key,
// the rows toggle and the page line; list_row_ids holds the listed runners
// by their position in the whole list. Draws on the frame as it stands.
void univ_list_draw(int32_t univ);
// The list's controls: best/latest, the 21 sort heads, the rows toggle and,
// with 20 rows, the page keys. The one that acts calls `redraw`, pauses and
// returns true.
bool univ_list_controls(const std::function<void()>& redraw);
// Rows on the page shown (20 or 40), the y of row r and its runner (-1 none).
int univ_list_rows_on_page();
int univ_list_row_y(int r);
int32_t univ_list_row_runner(int r);

}  // namespace roster_detail
