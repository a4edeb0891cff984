// Steps of the world's set-up that a new game runs and that the load repeats
// to repair a save from an older version.
#pragma once

// Spurt by the rank of the entrance 5000 m time, tenacity by grade.
void new_game_spurt_tenacity();
// 対校戦 divisions by fame (ten a division, ties in id order).
void new_game_divisions();
