// The previous-editions review of qv-sim (--review LIST): a new game as the
// watch mode makes it, the holiday to 5 November of year 1, then 進む turn by
// turn (live views and result pages on the way ended without pictures) to the
// first date on which every listed edition is open in the 前回大会 menu. On each
// high-school news date passed, both news pages are recorded (news_MMDD_1,
// news_MMDD_2). Then the 前回大会 menu's walk: each listed entry opened (its
// picker answered), its page script recorded, " 戻る "; then the quit. With
// --vtr each edition's VTR再生 is played through a key script (<name>_vtr_*
// steps): started, an hour on, lap times, zoom, the camera ring, the fixed
// point and its runners, the E and R pages, the finish, ended with Enter,
// reopened where it stood, and after the page was left and opened again,
// started afresh.
// Each step writes SHOTS/NNN_name.png and a JSON line of the page's texts.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sim_run.h"

// One entry of the 前回大会 menu to walk: its label, the area to click in its
// picker (-1: no picker), the text that tells its page has come, the name its
// pictures start with, and the script of its page (queued as steps; see
// sim_last_race_step).
struct sim_last_race_entry {
  std::string label;
  int area = -1;
  int picker_x = 0, picker_y = 0;  // the area's place in the picker
  std::string page_text;
  std::string name;
  std::function<void(const sim_last_race_entry&)> page_script;
};

// Queues a recorded step of the walk: `act` gives the input, then the page is
// recorded under `name` (no picture when `name` is empty).
void sim_last_race_step(const std::string& name, std::function<void()> act);
// Queues the walk from a top-bar screen: 前回大会, every entry in turn (opened,
// picker answered, page script, " 戻る "), then `then` standing on the menu.
void sim_walk_last_race_menu(const std::vector<sim_last_race_entry>& entries, const std::string& shots, FILE* out,
                             std::function<void()> then);

// The university previous editions (--visit-last-races), queued from a
// top-bar screen before the quit: 前回大会, then the October, November and
// New-Year relays (the display point moved, the three lists, the span entry,
// the first university's summary, the result list, the course, VTR再生 and
// Enter), the New-Year qualifier (its modes, one university chosen and every
// university again, the course), the student half (its modes, the course) and
// the November qualifier (Down, Up); each opened page recorded.
void sim_script_visit_last_races(const std::string& shots, FILE* out, std::function<void()> then);
// The pages the walk recorded.
int sim_last_race_pages();

struct review_options {
  sim_options sim;
  std::string list;   // "yosenkoukou:P,tikutaikai:R,ekidenkoukou,ekidenima"
  std::string shots;
  bool vtr = false;  // play each edition's replay through its key script
};
// False (with `why`) when the list does not parse.
bool sim_review_parse(const std::string& list, std::string& why);
// Runs the review; 0, or 2 when a page did not come or the guard tripped.
int sim_review(const review_options& options, FILE* out);
