// The shared bodies of the placeholder event routines (see event_placeholders.cpp).
#pragma once

// An entry routine: marks its set-up done and goes on to the race.
void placeholder_entry();
// A race routine: marks its race computed.
void placeholder_race();
