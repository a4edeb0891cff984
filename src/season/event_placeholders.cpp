// PLACEHOLDERS until the pre-race predictions land: each one keeps the
// contract the turn relies on (see event_routines.h) and goes on.
// Delete a definition here when the real routine exists.
#include "season/event_routines.h"

void ekiden10_prediction() {}
void ekiden11_prediction() {}
void yosen11_prediction() {}
void yosen01_prediction() {}
