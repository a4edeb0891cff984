// What the history pages' sources call besides their readers, for the fuzz
// build of fuzz_pages: the screen input answers "nothing clicked, window
// gone" so that a page never waits; the race-day writers and predictions
// these sources also hold are never reached by a reader and end the run if
// they are.
#include <cstdint>
#include <cstdlib>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "race_view/race_view.h"
#include "records/records_screen.h"
#include "world/world.h"

int32_t records_page;
int32_t records_grade_filter;
int32_t records_grade_filter_univ;
int32_t records_row_runner_ids[10];
int32_t koukou_field_schools;
int32_t koukou_field_runners;
int32_t team_sort_ids[RACE_KOUKOU_SLOTS];
double koukou_team_sort_keys[1741];

int click_in_rect(int, int, int, int) { return 0; }
int paint_line(int, int, int, int, int, int) { return 0; }
int color_dim() { return pack_color(100, 100, 100); }
int color_link() { return pack_color(0, 255, 0); }
void draw_back_button() {}
bool back_button_clicked() { return true; }
void run_back_page() {}
void screen_entry_handshake() {}
bool screen_idle() { return false; }
bool window_gone() { return true; }

int32_t koukou_entry(senshu_koukou_rec&, int) { std::abort(); }
double* koukou_time_slot(senshu_koukou_rec&, int) { std::abort(); }
int32_t* koukou_place_slot(senshu_koukou_rec&, int) { std::abort(); }
void relay_rank_ids(int, const double*, int32_t*, double*) { std::abort(); }
void yosenkoukou_prediction(int) { std::abort(); }
void tikutaikai_prediction(int) { std::abort(); }
void ekidenkoukou_prediction() { std::abort(); }
void ekidenima_prediction() { std::abort(); }

// The relays' playback rows: the readers fuzzed here never play a race.
const playback_relay playback_yosenkoukou{}, playback_tikutaikai{}, playback_ekidenkoukou{}, playback_ekidenima{};
