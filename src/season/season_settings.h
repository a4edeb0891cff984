// Settings and shared flags the season engine reads. The settings are the
// globals of frame/settings.h, filled by start-up from the files under
// "settei/" and changed only by the settings screens; the flags are shared
// with the hub screens and the new game (defined in season_shared.cpp).
#pragma once

#include <cstdint>

#include "frame/settings.h"

enum tokkun_kouka_value : int32_t { tokkun_kouka_max = 0, tokkun_kouka_a = 1, tokkun_kouka_b = 2 };

// ---- shared flags -------------------------------------------------------------------
// The training-together hand-shake with senshu_koukou_growth.
extern uint8_t train_together_active;
extern uint8_t train_together_grew;

// Schools in the order of the last school ranking, with their keys in the same order.
extern int32_t koukou_finish_order[1741];
extern double koukou_team_sort_keys[1741];
