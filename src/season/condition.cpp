/*
 * Updates every runner's form once per turn in three passes: a bounded random walk of condition,
 * the injury and healing test, then fatigue recovery. Each pass covers university runners and then
 * high-school runners. University runners recover faster through the facilities their university
 * owns; high-school runners get no bonus.
 */
#include "season/condition.h"

#include "kit/kit.h"
#include "season/season_settings.h"
#include "world/time_model.h"
#include "world/world_tables.h"

void condition_walk(int32_t stability, int32_t& condition, int32_t& dir) {
  // The step shrinks as stability rises: stability 40 gives m 13 and a step of 1..14, and any step
  // below 5 is redrawn as 5..10.
  int m = static_cast<int>((100 - stability) / 3.0);
  int step = rand_upto(m) + 1;
  if (step < 5) step = rand_upto(5) + 5;
  if (dir == 1)
    condition += step;
  else
    condition -= step;
  // Reaching either bound clamps condition there and turns the direction around.
  if (condition <= stability) {
    condition = stability;
    dir = 1;
  }
  if (condition >= 100) {
    condition = 100;
    dir = 0;
  }
}

void injury_check(int32_t fatigue, int32_t& injured) {
  if (injured == 0) {
    // A healthy runner can be hurt only at fatigue kega_threshold or above, more likely as fatigue
    // grows against a draw in 0..kega_range.
    if (fatigue >= kega_threshold && rand_upto(kega_range) < fatigue) injured = 1;
  } else if (rand_upto(99) < kega_kaifuku) {
    injured = 0;
  }
}

int32_t fatigue_after_recovery(int32_t fatigue, int32_t k) {
  int64_t f = static_cast<int64_t>(fatigue) - (rand_upto(k) + 1);
  return f < 0 ? 0 : static_cast<int32_t>(f);
}

int64_t univ_recovery_bonus(int u) {
  if (u < 0 || u >= UNIV_COUNT) return 0;
  int64_t sum = 0;
  for (const facility_kind& f : facility_table)
    if (f.owned[u] == 1) sum += f.hirou_kaifuku_kouka;
  return sum;
}

void season_condition_turn() {
  for (senshu_univ_rec& r : senshu_univ_table) condition_walk(r.stability, r.condition, r.condition_dir);
  for (senshu_koukou_rec& r : senshu_koukou_table) condition_walk(r.stability, r.condition, r.condition_dir);
  for (senshu_univ_rec& r : senshu_univ_table) injury_check(r.fatigue, r.injured);
  for (senshu_koukou_rec& r : senshu_koukou_table) injury_check(r.fatigue, r.injured);
  int64_t bonus[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) bonus[u] = univ_recovery_bonus(u);
  for (senshu_univ_rec& r : senshu_univ_table) {
    int64_t b = (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) ? bonus[r.univ_id] : 0;
    // Bonus 20 and recovery 50 give k = (0.1·20 + 1)·50/10 = 15.
    int32_t k = trunc_i32((0.1 * static_cast<double>(b) + 1.0) * r.recovery / 10.0);
    r.fatigue = fatigue_after_recovery(r.fatigue, k);
  }
  for (senshu_koukou_rec& r : senshu_koukou_table) {
    int32_t k = static_cast<int32_t>(r.recovery / 10.0);
    r.fatigue = fatigue_after_recovery(r.fatigue, k);
  }
}
