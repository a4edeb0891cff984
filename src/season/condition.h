// The form of every runner after the date advance: the condition walk,
// injuries and healing, and fatigue recovery.
#pragma once

#include <cstdint>

// One condition step of a runner (condition, condition_dir within [stability, 100]).
void condition_walk(int32_t stability, int32_t& condition, int32_t& condition_dir);
// The injury or healing test of a runner.
void injury_check(int32_t fatigue, int32_t& injured);
// Fatigue after one turn's recovery with the factor k (rand_upto(k) + 1 is taken off).
int32_t fatigue_after_recovery(int32_t fatigue, int32_t k);
// The fatigue-recovery effect of the facilities university u owns.
int64_t univ_recovery_bonus(int univ);

// The three passes over all 27715 runners, in order.
void season_condition_turn();
