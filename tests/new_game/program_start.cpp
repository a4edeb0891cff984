// The world as a program start leaves it, for the program runs of the tests.
#include "new_game_fixture.h"
#include "world/save_load_internal.h"

void reset_to_program_start() { world_clear(); }
