// The tables every view of a high-school relay reads, built over a field: the
// live race after it is computed, or a previous edition after it is loaded.
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "world/world.h"

namespace {

// Orders `order` (a permutation of 0..n-1) by (key, slot): an insertion pass,
// cheap when the order is nearly that of the previous row.
void order_by_key(int32_t* order, int n, const double* key) {
  for (int i = 1; i < n; ++i) {
    const int32_t v = order[i];
    int j = i - 1;
    while (j >= 0 && (key[order[j]] > key[v] || (key[order[j]] == key[v] && order[j] > v))) {
      order[j + 1] = order[j];
      --j;
    }
    order[j + 1] = v;
  }
}

const koukou_rec& last_school(int k) { return race_koukou_table[k]; }
senshu_koukou_rec& last_runner(int i) { return race_senshu_koukou_table[i]; }

}  // namespace

void koukou_view_tables(const koukou_view_source& src) {
  const int n = src.schools;
  clear_frame();
  put_text(200, 372, "順位推移グラフ用の変数に代入しながら走り込み中です…", color_text(), font16);
  present_frame();
  for (int i = 0; i < n; ++i) {
    const koukou_rec& t = src.school(i);
    double sum = 0.0;
    for (int s = 0; s < src.stages; ++s)
      for (int r = 0; r < src.rows[s]; ++r) {
        sum += t.row_times[s][r];
        cum_point_times[i][s][r] = sum;
      }
  }
  static double keys[RACE_KOUKOU_SLOTS];
  for (int i = 0; i < n; ++i) koukou_finish_order[i] = i;
  for (int s = 0; s < src.stages; ++s)
    for (int r = 0; r < src.rows[s]; ++r) {
      for (int i = 0; i < n; ++i) keys[i] = cum_point_times[i][s][r];
      order_by_key(koukou_finish_order, n, keys);
      for (int q = 0; q < n; ++q)
        rank_transition_table[koukou_finish_order[q] * (MAX_STAGES * MAX_ROWS) + s * MAX_ROWS + r] = q;
    }
  // entry ranks by the best times of each stage's runner (the first in slot order)
  static int32_t runner_of[RACE_KOUKOU_SLOTS][MAX_STAGES];
  static int32_t slot_of[KOUKOU_COUNT];
  for (int32_t& v : slot_of) v = -1;
  for (int i = 0; i < n; ++i) {
    const int32_t id = src.school_ids[i];
    if (id >= 0 && id < KOUKOU_COUNT && slot_of[id] < 0) slot_of[id] = i;
    for (int s = 0; s < MAX_STAGES; ++s) runner_of[i][s] = -1;
  }
  for (int j = 0; j < src.runners; ++j) {
    senshu_koukou_rec& r = src.runner(j);
    const int32_t e = koukou_entry(r, src.krelay);
    if (e < 0 || e >= src.stages || r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) continue;
    const int k = slot_of[r.koukou_id];
    if (k >= 0 && runner_of[k][e] < 0) runner_of[k][e] = j;
  }
  struct best {
    double senshu_koukou_rec::*field;
    int32_t (*table)[MAX_STAGES];
  } bests[] = {{&senshu_koukou_rec::best_1500, entry_rank_1500},
               {&senshu_koukou_rec::best_5000, entry_rank_5000},
               {&senshu_koukou_rec::best_10000, entry_rank_10000}};
  static int32_t order[RACE_KOUKOU_SLOTS];
  for (const best& b : bests)
    for (int s = 0; s < src.stages; ++s) {
      for (int i = 0; i < n; ++i) {
        keys[i] = runner_of[i][s] < 0 ? NO_RACE_TIME_F : src.runner(runner_of[i][s]).*b.field;
        order[i] = i;
      }
      order_by_key(order, n, keys);
      for (int q = 0; q < n; ++q) b.table[order[q]][s] = q;
    }
}

koukou_view_source koukou_last_view_source(const koukou_relay_desc& d) {
  return {koukou_last_schools, 15 * koukou_last_schools, last_race_stage_count, last_course_rows,
          last_race_school_list, last_school, last_runner, d.krelay, last_race_runner_list};
}
