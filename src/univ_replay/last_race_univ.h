// The previous editions of the university races: the three relays, the
// New-Year qualifier (yosen01) and the student half (half03) on the one
// previous-edition page, and the November qualifier's result screen. Each
// loads its race's last.dat first; a missing or refused file is named and
// the caller's page comes back.
#pragma once

#include <cstdint>

void ekiden01_last_race();
void ekiden11_last_race();
void ekiden10_last_race();
void yosen01_last_race();
void half03_last_race();
void yosen11_last_race();
// Each draws its page from the loaded edition and the page state (cleared,
// drawn, presented).
void ekiden01_last_race_draw();
void ekiden11_last_race_draw();
void ekiden10_last_race_draw();
void yosen01_last_race_draw();
void half03_last_race_draw();
void yosen11_last_race_draw();
