// Everything of the world data in one include: records, tables, game state,
// the runner time model, save and load, uniform colours.
#pragma once

#include "world/game_state.h"
#include "world/records.h"
#include "world/world_tables.h"
#include "world/save_load.h"
#include "world/time_model.h"
#include "world/unicolor.h"
