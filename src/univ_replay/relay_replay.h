// The replays of the university relays' previous editions: the live view's
// frame, pages and playback loop over the previous-edition source, each
// relay's routines one-line entry points.
#pragma once

#include "race_view/race_view.h"

// The replay rows of the playback loop.
extern const playback_relay replay_ekiden10, replay_ekiden11, replay_ekiden01;

// The replay of the edition loaded: set up while replay_prepared is 0, then
// played until 戻る or Enter (no question) or game_mode 1.
void ekiden10_replay_setup();
void ekiden11_replay_setup();
void ekiden01_replay_setup();
// One frame at replay_time, presented.
void ekiden10_replay();
void ekiden11_replay();
void ekiden01_replay();
// The stage-entry (E) and passing-order (R) pages of the edition.
void ekiden10_replay_kukan_entry_view();
void ekiden10_replay_kukan_entry_draw();
void ekiden10_replay_passing_order_view();
void ekiden10_replay_passing_order_draw();
void ekiden11_replay_kukan_entry_view();
void ekiden11_replay_kukan_entry_draw();
void ekiden11_replay_passing_order_view();
void ekiden11_replay_passing_order_draw();
void ekiden01_replay_kukan_entry_view();
void ekiden01_replay_kukan_entry_draw();
void ekiden01_replay_passing_order_view();
void ekiden01_replay_passing_order_draw();
