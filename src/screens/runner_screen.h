// The runner screen (選手画面): one high-school or university runner with his
// card, the lists to browse every school and runner, the training targets of
// the player's university runners, and the high-school duties of the turn
// (一緒に練習, 熱烈勧誘) in manual or auto mode.
#pragma once

#include <cstdint>

// The screen loop, run by game_main_root while game_screen is 1.
void runner_screen();
// Clears the frame, draws the page of the current state and presents it.
void runner_screen_draw();

// ---- runner orders -------------------------------------------------------------
// The runners of a university by school year 4, 3, 2, 1 and by id (at most 40),
// and of a high school by year 3, 2, 1 and by id (at most 15). Return the count.
int univ_runner_order(int32_t univ, int32_t (&ids)[40]);
int koukou_runner_order(int32_t school, int32_t (&ids)[15]);

// ---- training ------------------------------------------------------------------
// One step of the training cycle 5千 -> 1万 -> ロード -> 特訓1..10 -> 5千,
// forward (left button) or back (right button), on (target, tokkun).
void training_cycle_forward(int32_t& target, int32_t& tokkun);
void training_cycle_back(int32_t& target, int32_t& tokkun);
// 全選手この練習にする: every runner of the player's university takes the
// target of `model` and no special training.
void training_copy_to_team(int32_t model);

// ---- the duties of the turn ----------------------------------------------------
// Turns auto mode on or off and explains the new mode in a panel over the
// page until a key or click. False when the window went away (game_mode 1).
bool auto_mode_switch();
// 一緒に練習 with a runner of the player's school (manual mode), with its
// messages. False when the window went away (game_mode is then 1).
bool train_together_manual(int32_t koukou_runner);
// 熱烈勧誘 of a runner of another school (manual mode), with its messages.
bool recruit_manual(int32_t koukou_runner);
