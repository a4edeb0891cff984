// Small pages of the season engine shared by its routines.
#pragma once

// A cleared page with one grey line at (x, y), then a key or click, then an
// Enter press and release (the "(Hit Enter Key)" messages). False when the
// window went away meanwhile.
bool season_enter_message(int x, int y, const char* text);
// An Enter press and release (inactive-window input ignored). False when the
// window went away meanwhile.
bool season_wait_enter();

// The dark-green panel (200, 350)-(1000, 530) over the current page with up to
// two lines at (210, 360) and (210, 385) and "Hit any key or click" at
// (500, 500); then a key or click and a 400 ms pause. False when the window
// went away meanwhile.
bool season_panel_message(const char* line1, const char* line2);
