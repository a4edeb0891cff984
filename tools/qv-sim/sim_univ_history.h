// The history pages of the player's university, visited as a player would
// after a simulated year (--visit-history with --shots): on the school
// screen's university tab, the player's university and its 戦歴 page, each of
// the five race labels with a left click (the previous edition's summary, or
// "前回大会は出場していません" when it did not run), the three relays with
// Shift + left (the result list; the New-Year list also after Down and Up)
// and with a right click (the relay record book). Each page writes
// SHOTS/univ_yY_NNN_name.png and a JSON line of its texts. A stand-in page, a
// page that is not the one the university's participation calls for, or a
// summary whose place is not the university's place ends the run (exit 3, the
// page named on stderr).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Queues the visit from the school screen; `then` queues what follows (on
// the school screen).
void sim_visit_univ_history(const std::string& shots, FILE* out, std::function<void()> then);
// Pages recorded so far.
int sim_univ_history_pages_visited();
