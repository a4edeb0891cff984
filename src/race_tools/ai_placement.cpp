// The New-Year AI placement: stage keys, the exact order search and the
// computer universities' placement with its progress pages.
#include "race_tools/ai_placement.h"

#include <algorithm>
#include <cmath>

#include "frame/input.h"
#include "kit/kit.h"
#include "race_tools/stage_net.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

double ai_stage_times[AI_MAX_STAGES][SENSHU_UNIV_COUNT];
int32_t ai_stage_order[AI_MAX_STAGES][SENSHU_UNIV_COUNT];
int32_t ai_runner_stage[SENSHU_UNIV_COUNT];

bool ai_pump_ok() {
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

namespace {

// A runner the placement may give a stage: the university's, not a free slot.
bool placeable(const senshu_univ_rec& r, int univ) { return r.univ_id == univ && r.grade >= 1 && r.grade <= 4; }

}  // namespace

bool ai_stage_keys(int univ, int stages) {
  for (int s = 0; s < stages; ++s) {
    for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) {
      const senshu_univ_rec& r = senshu_univ_table[j];
      ai_stage_times[s][j] = (!placeable(r, univ) || r.injured == 1) ? NO_RACE_TIME_F : ai_predict_stage_time(j, s);
    }
    relay_rank_ids(SENSHU_UNIV_COUNT, ai_stage_times[s], ai_stage_order[s], univ_sort_keys);
    if (!ai_pump_ok()) return false;
  }
  return true;
}

namespace {

// The search works on the university's own runners only (at most 40, as bits).
// A stage can only ever take one of the first `n` runners of its key order
// (fewer than n are taken before it), so its list stops there.
struct search_state {
  int n = 0;                                      // stages
  int m = 0;                                      // placeable runners
  int len = 0;                                    // list length: min(m, n)
  int list[AI_MAX_STAGES][AI_MAX_STAGES];         // per stage, local runners in key order
  int ring[SENSHU_PER_UNIV];                      // the runners on some list
  int ring_n = 0;
  double time[AI_MAX_STAGES][SENSHU_PER_UNIV];    // key of local runner on stage
  double margin = 0;                              // what rounding can move a total by, with room
  long long fact[AI_MAX_STAGES + 1];
  int prefix[AI_MAX_STAGES];
  int best[AI_MAX_STAGES];
  double best_total = 0;
  bool have_best = false;
  double cutoff = 0;  // the smallest total known so far, from any order
  long long covered = 0;
  long long next_report = AI_PROGRESS_STEP;
  ai_progress_fn progress = nullptr;
  void* ctx = nullptr;
  bool stopped = false;

  // First free runner of stage s, -1 when none.
  int first_free(int s, uint64_t taken) const {
    for (int j = 0; j < len; ++j)
      if (!((taken >> list[s][j]) & 1)) return list[s][j];
    return -1;
  }

  // The total of one whole order, summed in order as the rule does.
  double evaluate(const int* order) const {
    uint64_t taken = 0;
    double sum = 0.0;
    for (int p = 0; p < n; ++p) {
      const int c = first_free(order[p], taken);
      if (c < 0) continue;
      taken |= uint64_t{1} << c;
      sum += time[order[p]][c];
    }
    return sum;
  }

  void cover(long long count) {
    covered += count;
    if (covered >= next_report) {
      const long long shown = covered / AI_PROGRESS_STEP * AI_PROGRESS_STEP;
      next_report = shown + AI_PROGRESS_STEP;
      if (progress && !progress(shown, ctx)) stopped = true;
    }
  }

  // A lower bound of every completion of the remaining stages, as for an
  // assignment of distinct runners to them: each remaining stage's fastest
  // free runner, plus the smallest excesses over those of the runners that
  // will be taken, each runner at his best remaining stage. With fewer
  // runners than stages some stages take nobody: then only the runners'
  // own best times count.
  double bound(unsigned used, uint64_t taken) const {
    double floor_of[AI_MAX_STAGES];
    int rest[AI_MAX_STAGES];
    int stages_left = 0;
    double base = 0.0;
    const bool all_get_one = m >= n;
    for (int s = 0; s < n; ++s) {
      if (used & (1u << s)) continue;
      double u = 0.0;
      if (all_get_one) u = time[s][first_free(s, taken)];
      floor_of[stages_left] = u;
      rest[stages_left++] = s;
      base += u;
    }
    double low[AI_MAX_STAGES];  // ascending, the smallest excesses
    int k = 0;
    for (int j = 0; j < ring_n; ++j) {
      const int c = ring[j];
      if ((taken >> c) & 1) continue;
      double v = time[rest[0]][c] - floor_of[0];
      for (int q = 1; q < stages_left; ++q) {
        const double e = time[rest[q]][c] - floor_of[q];
        if (e < v) v = e;
      }
      int p;
      if (k < stages_left) {
        p = k++;
      } else if (v < low[k - 1]) {
        p = k - 1;
      } else {
        continue;
      }
      while (p > 0 && low[p - 1] > v) {
        low[p] = low[p - 1];
        --p;
      }
      low[p] = v;
    }
    for (int j = 0; j < k; ++j) base += low[j];
    return base;
  }

  void dfs(int depth, unsigned used, uint64_t taken, double sum) {
    if (depth == n) {
      if (!have_best || sum < best_total) {
        have_best = true;
        best_total = sum;
        for (int p = 0; p < n; ++p) best[p] = prefix[p];
        if (sum < cutoff) cutoff = sum;
      }
      cover(1);
      return;
    }
    for (int s = 0; s < n && !stopped; ++s) {
      if (used & (1u << s)) continue;
      prefix[depth] = s;
      const int c = first_free(s, taken);
      const double next_sum = c >= 0 ? sum + time[s][c] : sum;
      const uint64_t next_taken = c >= 0 ? taken | (uint64_t{1} << c) : taken;
      const unsigned next_used = used | (1u << s);
      // Leave a subtree out only when none of its totals can come within the
      // rounding of the sums of the smallest total known: never a tie.
      if (n - depth - 1 >= 2 && next_sum + bound(next_used, next_taken) > cutoff + margin) {
        cover(fact[n - depth - 1]);
        continue;
      }
      dfs(depth + 1, next_used, next_taken, next_sum);
    }
  }

  // A good order to start from: pairwise swaps from the identity while they
  // make the total strictly smaller. It only sets the cutoff; the best order
  // itself is the one the search meets first in lexicographic order.
  void start_cutoff() {
    int order[AI_MAX_STAGES];
    for (int p = 0; p < n; ++p) order[p] = p;
    double t = evaluate(order);
    for (bool better = true; better;) {
      better = false;
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
          std::swap(order[i], order[j]);
          const double u = evaluate(order);
          if (u < t) {
            t = u;
            better = true;
          } else {
            std::swap(order[i], order[j]);
          }
        }
    }
    cutoff = t;
  }
};

}  // namespace

bool ai_best_order(int univ, int stages, ai_order_result& out, ai_progress_fn progress, void* ctx) {
  static search_state st;
  st = search_state{};
  st.n = stages;
  st.progress = progress;
  st.ctx = ctx;
  st.fact[0] = 1;
  for (int i = 1; i <= AI_MAX_STAGES; ++i) st.fact[i] = st.fact[i - 1] * i;
  int local[SENSHU_UNIV_COUNT];
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) {
    local[j] = -1;
    if (placeable(senshu_univ_table[j], univ) && st.m < SENSHU_PER_UNIV) local[j] = st.m++;
  }
  st.len = st.m < stages ? st.m : stages;
  bool on_list[SENSHU_PER_UNIV] = {};
  double abs_sum = 0.0;
  for (int s = 0; s < stages; ++s) {
    int k = 0;
    double worst = 0.0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const int id = ai_stage_order[s][i];
      if (local[id] < 0) continue;
      if (k < st.len) {
        st.list[s][k++] = local[id];
        on_list[local[id]] = true;
      }
      st.time[s][local[id]] = ai_stage_times[s][id];
      worst = std::fmax(worst, std::fabs(ai_stage_times[s][id]));
    }
    abs_sum += worst;
  }
  for (int c = 0; c < st.m; ++c)
    if (on_list[c]) st.ring[st.ring_n++] = c;
  // A sum of ten terms is off by at most about 1e-15 of the sum of their sizes.
  st.margin = abs_sum * 1e-12;
  st.start_cutoff();
  st.dfs(0, 0u, 0, 0.0);
  for (int p = 0; p < stages; ++p) out.order[p] = st.best[p];
  out.total = st.best_total;
  out.covered = st.covered;
  return !st.stopped;
}

void ai_apply_order(int univ, int stages, const int* order) {
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) ai_runner_stage[j] = -1;
  for (int p = 0; p < stages; ++p) {
    const int s = order[p];
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const int id = ai_stage_order[s][i];
      senshu_univ_rec& r = senshu_univ_table[id];
      if (!placeable(r, univ) || ai_runner_stage[id] != -1) continue;
      ai_runner_stage[id] = s;
      relay_set_entry(r, URACE_EKIDEN01, s);
      break;
    }
  }
}

namespace {

struct page_call {
  void (*page)(long long, void*);
  void* ctx;
};

bool progress_page(long long count, void* ctx) {
  const page_call* p = static_cast<const page_call*>(ctx);
  p->page(count, p->ctx);
  return ai_pump_ok();
}

}  // namespace

bool ai_search_placement(int univ, void (*page)(long long count, void* ctx), void* ctx, int* order_out) {
  const int stages = AI_MAX_STAGES;
  if (!ai_stage_keys(univ, stages)) return false;
  page(0, ctx);
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j)
    if (senshu_univ_table[j].univ_id == univ) relay_set_entry(senshu_univ_table[j], URACE_EKIDEN01, NOT_RUN);
  page_call pc{page, ctx};
  ai_order_result best;
  if (!ai_best_order(univ, stages, best, progress_page, &pc)) return false;
  ai_apply_order(univ, stages, best.order);
  if (order_out)
    for (int p = 0; p < stages; ++p) order_out[p] = best.order[p];
  return true;
}

namespace {

struct placement_page {
  int univ, count;
};

void placement_lines(const placement_page& p) {
  put_text_fmt(400, 300, color_text(), font16, "AI推測タイムで区間配置を決定する大学 %d校目", p.count);
  put_text_fmt(400, 350, color_text(), font16, "%d/40", p.univ + 1);
}

void placement_progress(long long count, void* ctx) {
  const placement_page& p = *static_cast<const placement_page*>(ctx);
  clear_frame();
  put_text(400, 245, "走り込みながら区間配置を検討中……", color_text(), font16);
  placement_lines(p);
  put_text_fmt(400, 400, color_text(), font16, "%d/%d", static_cast<int>(count), 3628800);
  present_frame();
}

}  // namespace

bool ekiden01_ai_placement(int univ, int count) {
  placement_page p{univ, count};
  clear_frame();
  put_text(400, 245, "走り込みながら区間配置を検討中…", color_text(), font16);
  placement_lines(p);
  present_frame();
  if (!ai_search_placement(univ, placement_progress, &p, nullptr)) return false;
  return ai_pump_ok();
}
