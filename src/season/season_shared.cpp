// The flags of season_settings.h shared between the season, the hub screens
// and the new game.
#include "season/season_settings.h"

uint8_t train_together_active = 0;
uint8_t train_together_grew = 0;
int32_t koukou_finish_order[1741];
double koukou_team_sort_keys[1741];
