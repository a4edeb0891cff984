// The previous editions of the four high-school relays: the checked file
// loaded into the race work tables, the tables every view reads built over it,
// and the previous-edition page (race_view/last_race_page.h) over the edition.
#pragma once

#include <cstdint>

// From the previous-races menu: load, build, page loop. A missing or refused
// file shows its message and returns with every table as it was; leaving keeps
// game_mode and game_screen, a window gone leaves game_mode 1.
void yosenkoukou_last_race(int32_t todoufuken);
void tikutaikai_last_race(int32_t tiku);
void ekidenkoukou_last_race();
void ekidenima_last_race();
// The page of the edition loaded, for the current page state (presented).
void yosenkoukou_last_race_draw(int32_t todoufuken);
void tikutaikai_last_race_draw(int32_t tiku);
void ekidenkoukou_last_race_draw();
void ekidenima_last_race_draw();

// The school id shown in each row of the current mode-0 page, -1 for an empty row.
extern int32_t last_view_row_schools[10];
