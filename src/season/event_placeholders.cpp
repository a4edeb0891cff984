// PLACEHOLDERS until the university meets and qualifiers and the high-school
// meets and relays land. Each one keeps the contract the turn relies on (see
// event_routines.h) and computes no result: an entry routine marks its set-up
// done and goes on to the race as during the holiday, a race routine marks its
// race computed.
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
