// Weak definitions of the settings and shared flags of season_settings.h
// (see there), with their built-in defaults.
#include "season/season_settings.h"

#define QV_WEAK __attribute__((weak))

QV_WEAK int32_t kega_threshold = 50;
QV_WEAK int32_t kega_range = 500;
QV_WEAK int32_t kega_kaifuku = 6;
QV_WEAK uint8_t chronology_all_runners = 0;
QV_WEAK int32_t tokkun_kouka = 0;
QV_WEAK int32_t kari_jougen = 0;
QV_WEAK int32_t genkai_chokumen_sisuu = 33;
QV_WEAK int32_t seichou_rate[20];
QV_WEAK int32_t seichou_power[20][4];
QV_WEAK int32_t new_game_setup = 0;
QV_WEAK uint8_t train_together_active = 0;
QV_WEAK uint8_t train_together_grew = 0;
QV_WEAK int32_t koukou_finish_order[1741];
QV_WEAK double koukou_team_sort_keys[1741];

void season_default_growth_table() {
  static const int32_t rate[11] = {50, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  static const int32_t power[11][4] = {{100, 100, 100, 100}, {310, 30, 30, 30}, {30, 310, 30, 30},
                                       {30, 30, 310, 30},    {30, 30, 30, 310}, {170, 170, 30, 30},
                                       {30, 170, 170, 30},   {30, 30, 170, 170}, {170, 30, 170, 30},
                                       {170, 30, 30, 170},   {30, 170, 30, 170}};
  for (int p = 0; p < 20; ++p) {
    seichou_rate[p] = p < 11 ? rate[p] : 0;
    for (int y = 0; y < 4; ++y) seichou_power[p][y] = p < 11 ? power[p][y] : 100;
  }
}
