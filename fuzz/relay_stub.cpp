// The New-Year relay's race steps and the relays' views, which the relay
// descriptor table names but the previous-edition loader never calls: the fuzz
// build links these stand-ins in place of the race computation and its pages.
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay_view.h"

bool ekiden01_prerace() { return false; }
void ekiden01_stage_start_order(int) {}
double ekiden01_order_effects(int, int, int, double t) { return t; }
void ekiden01_start_pack(int, int) {}
bool ekiden01_order_fired(int, int) { return false; }
bool ekiden01_stopped() { return true; }

// The relays' playback rows and the New-Year overlay the descriptors name.
const playback_relay playback_ekiden10{}, playback_ekiden11{}, playback_ekiden01{};
void draw_orders_overlays(const relay_view_source&, int) {}
