// Settings and shared flags the season engine reads. The settings are filled
// by start-up from the files under "settei/" and changed only by the settings
// screens; the flags are shared with the hub screens and the new game.
//
// The definitions in season_shared.cpp are weak so that the owners of these
// values (start-up and the settings screens, the new game) may define them
// themselves; every reference then resolves to that one definition.
#pragma once

#include <cstdint>

// ---- settings ---------------------------------------------------------------------
extern int32_t kega_threshold;   // fatigue from which an injury can happen (default 50)
extern int32_t kega_range;       // maximum of the injury draw (default 500)
extern int32_t kega_kaifuku;     // healing chance in percent per turn (default 6)
extern uint8_t chronology_all_runners;  // 1 = every runner gets per-turn log lines
extern int32_t tokkun_kouka;     // 0 max, 1 a, 2 b: the special-training gain rule
extern int32_t kari_jougen;      // provisional limit point 0..500
extern int32_t genkai_chokumen_sisuu;  // limit-facing index 1..99 (%)
extern int32_t seichou_rate[20];       // selection % of each growth pattern
extern int32_t seichou_power[20][4];   // growth power % of each pattern by school year

enum tokkun_kouka_value : int32_t { tokkun_kouka_max = 0, tokkun_kouka_a = 1, tokkun_kouka_b = 2 };

// Fills the built-in defaults of the growth pattern table.
void season_default_growth_table();

// ---- shared flags -------------------------------------------------------------------
// 1 while a new game ages its runners and shows its choice pages: the growth
// routines show no limit-break messages then.
extern int32_t new_game_setup;
// The training-together hand-shake with senshu_koukou_growth.
extern uint8_t train_together_active;
extern uint8_t train_together_grew;

// Schools in the order of the last school ranking, with their keys in the same order.
extern int32_t koukou_finish_order[1741];
extern double koukou_team_sort_keys[1741];
