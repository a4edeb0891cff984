// The program entry. The working directory is the game folder: every path the
// game reads or writes is relative to it.
#include "frame/frame.h"

int main() { return game_start(); }
