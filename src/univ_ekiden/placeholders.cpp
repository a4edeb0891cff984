// Placeholders for routines that later work provides: the race tools'
// stage-time prediction and AI stage assignment. The race-tool placeholders are
// weak so that the real routines replace them when they are linked in.
#include "frame/input.h"
#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// Placeholder prediction: the runner's model time over the stage of the loaded course.
__attribute__((weak)) double ai_predict_stage_time(int runner, int stage) {
  if (runner < 0 || runner >= SENSHU_UNIV_COUNT || stage < 0 || stage >= MAX_STAGES) return NO_RACE_TIME_F;
  const senshu_univ_rec& r = senshu_univ_table[runner];
  const double d = course_rows[stage] * 100.0;
  return r.curve_a * d * d + r.curve_b * d + distance_base_time(d);
}

// Placeholder AI stage assignment: leaves the player's placement unchanged.
__attribute__((weak)) void ai_stage_assignment_screen() {}

// New-Year race rules and pre-race pages: not built yet; the race runs without them.
bool ekiden01_prerace_pages_placeholder() { return true; }
bool ekiden01_start_dash_page_placeholder() { return true; }
void ekiden01_stage_ranking_placeholder(int) {}
double ekiden01_order_effects_placeholder(int, int, int, double row_time) { return row_time; }
void ekiden01_start_pack_placeholder() {}
bool ekiden01_order_fired_placeholder(int, int) { return false; }
