// The season tests' small world, built into this test program as well.
#include "../season/season_world.cpp"
