// The history pages of the player's high school, visited as a player would
// after a simulated year: from the school screen's high-school page, every
// meet label with both buttons, with and without Shift, and every stage top
// ten of the results pages. A stand-in page, a page whose year is not the
// meet's last edition, or "データがありません" for a meet that has run ends
// the run (exit 3, the page named on stderr).
#pragma once

#include <functional>

// Queues the visit behind the script's current steps, from the top-bar screen
// shown after the holiday; `then` queues what follows (on the school screen).
void sim_visit_history(std::function<void()> then);
// Pages opened so far (message pages and stage sub-pages included).
int sim_history_pages_visited();
