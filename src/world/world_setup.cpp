// Steps of the world's set-up that a new game runs and that the load repeats
// to repair a save from an older version.
#include <algorithm>

#include "kit/kit.h"
#include "world/save_load.h"
#include "world/world_setup.h"
#include "world/world_tables.h"

// The sort is stable, so runners with equal entrance times keep the lower id first and take the
// earlier row of spurt_rank_table. Afterwards univ_sort_ids and univ_sort_keys hold this order and
// its times.
void new_game_spurt_tenacity() {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) univ_sort_ids[i] = i;
  std::stable_sort(univ_sort_ids, univ_sort_ids + SENSHU_UNIV_COUNT, [](int32_t a, int32_t b) {
    return senshu_univ_table[a].entrance_5000 < senshu_univ_table[b].entrance_5000;
  });
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    univ_sort_keys[k] = r.entrance_5000;
    r.spurt = spurt_rank_table[k];
  }
  for (senshu_univ_rec& r : senshu_univ_table) {
    // Records of any other grade keep their tenacity.
    switch (r.grade) {
      case 1: r.tenacity = 1 + rand_upto(39); break;
      case 2: r.tenacity = 20 + rand_upto(39); break;
      case 3: r.tenacity = 50 + rand_upto(49); break;
      case 4: r.tenacity = 60 + rand_upto(39); break;
      default: break;
    }
  }
}

// Teams are ranked by fame, highest first, with a stable sort, then placed ten per division:
// places 0..9 get division 1 and place 23 gets division 3. univ_finish_order and
// univ_team_sort_keys keep the order and its fame values.
void new_game_divisions() {
  for (int u = 0; u < UNIV_COUNT; ++u) univ_finish_order[u] = u;
  std::stable_sort(univ_finish_order, univ_finish_order + UNIV_COUNT,
                   [](int32_t a, int32_t b) { return univ_table[a].meisei > univ_table[b].meisei; });
  for (int k = 0; k < UNIV_COUNT; ++k) {
    int u = univ_finish_order[k];
    univ_team_sort_keys[k] = univ_table[u].meisei;
    game_flags[GF_TAIKOUSEN_DIVISION + u] = k / 10 + 1;
  }
}
