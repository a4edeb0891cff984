// The roster lists (所属選手タイム一覧): every runner of one university or one
// high school with his state, traits and best or latest times, sortable by the
// shared sort key. They draw with the runner list (frame/runner_list.h).
#pragma once

#include <cstdint>

// Draws the university roster page of `univ` (clear first, present last);
// leaves univ_sort_ids / univ_sort_keys in the order of the current key and
// the listed runners in list_row_ids.
void univ_roster_draw(int32_t univ);
// The university roster list of shown_univ until "戻る", a runner opened
// (game_screen 1, runner_screen_tab 1) or the end of the game.
void univ_roster_view();
// Draws the high-school roster page of `koukou`.
void koukou_roster_draw(int32_t koukou);
// The high-school roster list of shown_koukou until "戻る", a runner opened
// (game_screen 1, runner_screen_tab 0) or the end of the game.
void koukou_roster_view();
