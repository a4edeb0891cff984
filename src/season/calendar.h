// The calendar: one turn on the 5th, 15th and 25th of every month, with the
// weather and wind of the turn.
#pragma once

#include <cstdint>

// Weather class of month 1..12 for a draw r in 0..99.
int32_t weather_for_draw(int month, int r);
// Wind class for a draw r in 0..99 (the same in every month).
int32_t wind_for_draw(int r);

// Moves the date on by one turn and draws the new turn's weather, then wind.
void advance_date_and_weather();
