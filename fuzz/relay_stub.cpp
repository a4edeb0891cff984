// The New-Year relay's race steps, which the relay descriptor table names but
// the previous-edition loader never calls: the fuzz build links these
// stand-ins in place of the race computation and its pages.
#include "univ_ekiden/newyear.h"

bool ekiden01_prerace() { return false; }
void ekiden01_stage_start_order(int) {}
double ekiden01_order_effects(int, int, int, double t) { return t; }
void ekiden01_start_pack(int, int) {}
bool ekiden01_order_fired(int, int) { return false; }
bool ekiden01_stopped() { return true; }
