// PLACEHOLDERS until the university meets and qualifiers, the high-school
// meets and relays and the pre-race predictions land. Each one keeps the
// contract the turn relies on (see event_routines.h) and computes no result:
// an entry routine marks its set-up done and goes on to the race as during
// the holiday, a prediction goes on, a race routine marks its race computed.
// Delete a definition here when the real routine exists.
#include "season/event_placeholders.h"
#include "season/event_routines.h"
#include "world/world_tables.h"

void placeholder_entry() {
  if (entry_screen_open == 0) entry_screen_open = 1;
}
void placeholder_race() {
  if (event_computed == 0) event_computed = 1;
}

void univ_5000m_entry() { placeholder_entry(); }
void univ_5000m_race() { placeholder_race(); }
void univ_10000m_entry() { placeholder_entry(); }
void univ_10000m_race() { placeholder_race(); }
void univ_half_entry() { placeholder_entry(); }
void univ_half_race() { placeholder_race(); }
void yosen11_entry() { placeholder_entry(); }
void yosen11_race() { placeholder_race(); }
void yosen01_entry() { placeholder_entry(); }
void yosen01_race() { placeholder_race(); }
void half03_entry() { placeholder_entry(); }
void half03_race() { placeholder_race(); }

void ekiden10_prediction() {}
void ekiden11_prediction() {}
void ekiden_ai_prediction() {}
void yosen11_prediction() {}
void yosen01_prediction() {}

