#include "season/calendar.h"

#include "kit/kit.h"
#include "world/game_state.h"

namespace {

// Upper bounds (exclusive) of the draw per class, in the order the draw walks
// them, and the class each band gives; bands of width 0 are left out.
struct band {
  int below;
  int32_t cls;
};
struct month_bands {
  band b[3];
};
constexpr int32_t kMild = 0, kWarm = 1, kHot = 2, kVeryHot = 3, kCold = 4;
constexpr month_bands kWeather[12] = {
    {{{30, kCold}, {90, kMild}, {100, kWarm}}},    // January
    {{{10, kCold}, {80, kMild}, {100, kWarm}}},    // February
    {{{5, kCold}, {50, kMild}, {100, kWarm}}},     // March
    {{{10, kMild}, {80, kWarm}, {100, kHot}}},     // April
    {{{3, kMild}, {70, kWarm}, {100, kHot}}},      // May
    {{{30, kWarm}, {90, kHot}, {100, kVeryHot}}},  // June
    {{{10, kWarm}, {70, kHot}, {100, kVeryHot}}},  // July
    {{{10, kWarm}, {70, kHot}, {100, kVeryHot}}},  // August
    {{{30, kWarm}, {90, kHot}, {100, kVeryHot}}},  // September
    {{{70, kWarm}, {95, kHot}, {100, kVeryHot}}},  // October
    {{{30, kMild}, {95, kWarm}, {100, kHot}}},     // November
    {{{10, kCold}, {90, kMild}, {100, kWarm}}},    // December
};

}  // namespace

int32_t weather_for_draw(int month, int r) {
  if (month < 1 || month > 12) month = 1;
  for (const band& b : kWeather[month - 1].b)
    if (r < b.below) return b.cls;
  return kWeather[month - 1].b[2].cls;
}

int32_t wind_for_draw(int r) {
  if (r < 10) return 0;
  if (r < 70) return 1;
  if (r < 85) return 2;
  if (r < 97) return 3;
  return 4;
}

void advance_date_and_weather() {
  ++turn_serial;
  game_day += 10;
  if (game_day > 25) {
    game_day = 5;
    game_month += 1;
  }
  if (game_month > 12) {
    game_year += 1;
    game_month = 1;
  }
  weather_class = weather_for_draw(game_month, rand_upto(99));
  wind_class = wind_for_draw(rand_upto(99));
  bool resort = (game_month == 8 && (game_day == 15 || game_day == 25)) || (game_month == 9 && game_day == 5);
  if (resort) {
    weather_class = 0;
    wind_class = 0;
  }
}
