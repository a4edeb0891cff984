// PLACEHOLDERS for the university relays' entry and race routines, kept in a
// file of their own: they step aside by themselves as soon as the relays'
// own header is in the tree, and this file is to be deleted then.
#if !__has_include("univ_ekiden/relay.h")
#include "season/event_placeholders.h"
#include "season/event_routines.h"

void ekiden10_entry() { placeholder_entry(); }
void ekiden10_race() { placeholder_race(); }
void ekiden11_entry() { placeholder_entry(); }
void ekiden11_race() { placeholder_race(); }
void ekiden01_entry() { placeholder_entry(); }
void ekiden01_race() { placeholder_race(); }
#endif
