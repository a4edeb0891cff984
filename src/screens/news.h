// The news screen (ニュース): the page of every turn with the date, the
// weather, the news of the day and the results of the events just run, and
// the place where the player starts the next turn with 進む.
#pragma once

#include <cstdint>

// The screen loop, run by game_main_root while game_screen is 3.
void news_screen();
// Draws the whole page of the current date and presents it. False when the
// drawing was abandoned because the window went away (game_mode is then 1).
bool news_screen_draw();

// The advance (進む): reminds the player of an undone duty of the turn and
// opens the runner screen on a suitable runner, or starts the turn
// (game_mode 55). Both after click_pause / panels as the page shows them.
void news_advance();

// ---- calendar news ------------------------------------------------------------
// The three lines of the footer of a date (nullptr for an empty line).
void news_today_texts(int32_t year, int32_t month, int32_t day, const char* (&lines)[3]);
// The footer of the current date: a dim rule at y 705 and the three lines.
void news_today_lines();
// The explanation lines of 5 May and 5 August (nothing on other dates).
void news_intro_lines();
// The weather and wind of a race day from the weather log, at (0, 120) and
// (180, 120). Nothing when the log has no record of the date or cannot be
// read. False when the window went away during the search (game_mode 1).
bool race_day_weather_line(int32_t year, int32_t month, int32_t day);

// The page keys a date has: 0 none, 1 Up/Down toggle result_page2 (game_flags[2]),
// 2 Up/Down cycle ekiden01_result_view.
int news_page_keys(int32_t month, int32_t day);
