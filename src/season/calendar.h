// The calendar: one turn on the 5th, 15th and 25th of every month, with the
// weather and wind of the turn.
#pragma once

#include <cstdint>

// A day of the calendar.
struct calendar_date {
  int month, day;
};
// The November relay's qualifier, a 10,000 m race whose records carry its day.
constexpr calendar_date YOSEN11_DATE = {6, 15};

// Weather class of month 1..12 for a draw r in 0..99.
int32_t weather_for_draw(int month, int r);
// Wind class for a draw r in 0..99 (the same in every month).
int32_t wind_for_draw(int r);

// Moves the date on by one turn and draws the new turn's weather, then wind.
void advance_date_and_weather();
