// The AI stage order search against a plain transcription of the rule it must
// reproduce: try every order of the stages in lexicographic order, let each
// stage take the first free runner of the university in its key order, sum
// in order, keep an order only when it is strictly faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "race_tools/ai_placement.h"
#include "race_tools/stage_net.h"
#include "relay_test_util.h"
#include "univ_ekiden/relay_results.h"
#include "world/world.h"

namespace {

constexpr int kUniv = 1;

struct plain_result {
  std::vector<int> order;
  double total;
};

bool placeable(int id) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  return r.univ_id == kUniv && r.grade >= 1 && r.grade <= 4;
}

double plain_evaluate(int n, const std::vector<int>& order) {
  static int32_t taken[SENSHU_UNIV_COUNT];
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) taken[j] = -1;
  double total = 0.0;
  for (int p = 0; p < n; ++p) {
    const int s = order[static_cast<size_t>(p)];
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const int id = ai_stage_order[s][i];
      if (!placeable(id) || taken[id] != -1) continue;
      taken[id] = s;
      total += ai_stage_times[s][id];
      break;
    }
  }
  return total;
}

plain_result plain_search(int n) {
  std::vector<int> perm(static_cast<size_t>(n));
  std::iota(perm.begin(), perm.end(), 0);
  plain_result best{perm, plain_evaluate(n, perm)};
  while (std::next_permutation(perm.begin(), perm.end())) {
    const double t = plain_evaluate(n, perm);
    if (t < best.total) best = {perm, t};
  }
  return best;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same_as_plain(int n) {
  const plain_result want = plain_search(n);
  ai_order_result got{};
  ASSERT_TRUE(ai_best_order(kUniv, n, got, nullptr, nullptr));
  EXPECT_TRUE(same_bits(got.total, want.total)) << got.total << " vs " << want.total;
  for (int p = 0; p < n; ++p) EXPECT_EQ(got.order[p], want.order[static_cast<size_t>(p)]) << p;
  long long f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  EXPECT_EQ(got.covered, f);
}

struct gen {
  uint64_t s;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
};

struct case_kind {
  const char* name;
  int runners;      // non-free runners of the university
  bool integers;    // whole seconds in a narrow band: many ties
  bool identical;   // every runner the same times
  int injured_pct;
};

// Fills the keys of the university's runners (free slots among them) and sorts
// each stage's ids as the game does.
void fill_case(gen& g, int n, const case_kind& c) {
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) {
    senshu_univ_table[j].univ_id = j / SENSHU_PER_UNIV;
    senshu_univ_table[j].grade = 1 + j % 4;
  }
  const int first = kUniv * SENSHU_PER_UNIV;
  for (int j = first; j < first + SENSHU_PER_UNIV; ++j) senshu_univ_table[j].grade = 0;
  // the runners at random slots, free slots between them
  std::vector<int> slots(SENSHU_PER_UNIV);
  std::iota(slots.begin(), slots.end(), first);
  for (int j = SENSHU_PER_UNIV - 1; j > 0; --j) std::swap(slots[static_cast<size_t>(j)], slots[static_cast<size_t>(g.range(0, j))]);
  slots.resize(static_cast<size_t>(c.runners));
  for (int id : slots) senshu_univ_table[id].grade = g.range(1, 4);
  std::vector<double> ability(SENSHU_UNIV_COUNT);
  for (int id : slots) ability[static_cast<size_t>(id)] = c.identical ? 0.0 : g.range(0, 300);
  for (int s = 0; s < n; ++s) {
    const double stage_base = 3600 + 100 * g.range(0, 10);
    for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) {
      double t = NO_RACE_TIME_F;
      if (senshu_univ_table[j].univ_id == kUniv && senshu_univ_table[j].grade != 0) {
        const bool injured = g.range(0, 99) < c.injured_pct;
        if (c.integers) t = stage_base + g.range(0, 6);
        else if (c.identical) t = stage_base + 0.1 * s;
        else t = stage_base + ability[static_cast<size_t>(j)] + g.range(0, 999) * 0.137;
        if (injured) t = NO_RACE_TIME_F;
      }
      ai_stage_times[s][j] = t;
    }
    relay_rank_ids(SENSHU_UNIV_COUNT, ai_stage_times[s], ai_stage_order[s], univ_sort_keys);
  }
}

const case_kind kKinds[] = {
    {"spread", 14, false, false, 0},  {"integer ties", 12, true, false, 0}, {"injured", 12, false, false, 30},
    {"few runners", 4, false, false, 0}, {"few, injured", 6, true, false, 40}, {"identical", 12, false, true, 0},
    {"one runner", 1, false, false, 0},  {"all injured", 9, false, false, 100},
};

TEST(AiSearch, SameAsTryingEveryOrderOnFiveToEightStages) {
  gen g{0x9E3779B97F4A7C15ull};
  for (int n = 5; n <= 8; ++n)
    for (const case_kind& c : kKinds)
      for (int rep = 0; rep < (n <= 6 ? 4 : n == 7 ? 2 : 1); ++rep) {
        SCOPED_TRACE(testing::Message() << n << " stages, " << c.name << ", case " << rep);
        fill_case(g, n, c);
        expect_same_as_plain(n);
      }
}

// Ten stages with the committed network's keys for a university of a seeded world.
void ten_stage_world_case(uint64_t seed, int univ_runs) {
  build_relay_world(seed);
  init_stage_time_predictor_weights();
  // the university of the search is kUniv; a few of its runners injured
  for (int j = kUniv * SENSHU_PER_UNIV; j < (kUniv + 1) * SENSHU_PER_UNIV; j += univ_runs)
    senshu_univ_table[j].injured = 1;
  ASSERT_TRUE(ai_stage_keys(kUniv, AI_MAX_STAGES));
  expect_same_as_plain(AI_MAX_STAGES);
}

TEST(AiSearch, SameAsTryingEveryOrderOnTenStages) {
  relay_kit_start(100000);
  ten_stage_world_case(3, 7);
  relay_kit_stop();
}

TEST(AiSearch, DISABLED_MoreTenStageCases) {
  relay_kit_start(1000000);
  for (uint64_t seed : {11u, 12u, 13u, 14u}) ten_stage_world_case(seed, 3 + static_cast<int>(seed % 5));
  gen g{77};
  for (const case_kind& c : kKinds) {
    // fewer runners than stages: the transcription walks every list to its end
    // for the stages left without one (covered on fewer stages above)
    if (c.runners < AI_MAX_STAGES) continue;
    SCOPED_TRACE(c.name);
    fill_case(g, AI_MAX_STAGES, c);
    expect_same_as_plain(AI_MAX_STAGES);
  }
  relay_kit_stop();
}

TEST(AiSearch, ProgressAtEveryHundredThousandAndStops) {
  // identical runners: nothing can be left out, every order is met
  gen g{5};
  fill_case(g, AI_MAX_STAGES, kKinds[5]);
  std::vector<long long> seen;
  auto record = [](long long count, void* ctx) {
    static_cast<std::vector<long long>*>(ctx)->push_back(count);
    return true;
  };
  ai_order_result r{};
  ASSERT_TRUE(ai_best_order(kUniv, AI_MAX_STAGES, r, record, &seen));
  EXPECT_EQ(r.covered, 3628800);
  ASSERT_EQ(seen.size(), 36u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 100000LL * static_cast<long long>(i + 1));
  // a well-spread field is pruned, yet the count still reaches every order
  fill_case(g, AI_MAX_STAGES, kKinds[0]);
  seen.clear();
  ASSERT_TRUE(ai_best_order(kUniv, AI_MAX_STAGES, r, record, &seen));
  EXPECT_EQ(r.covered, 3628800);
  EXPECT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  auto stop = [](long long, void*) { return false; };
  EXPECT_FALSE(ai_best_order(kUniv, AI_MAX_STAGES, r, stop, nullptr));
}

TEST(AiSearch, AppliedOrderGivesEachStageItsRunnerAndNeverAFreeSlot) {
  gen g{9};
  fill_case(g, 8, kKinds[1]);
  // a free slot with a fast key: never placed, never written
  const int free_slot = [] {
    for (int j = kUniv * SENSHU_PER_UNIV;; ++j)
      if (senshu_univ_table[j].grade == 0) return j;
  }();
  for (int s = 0; s < 8; ++s) {
    ai_stage_times[s][free_slot] = 1.0;
    relay_rank_ids(SENSHU_UNIV_COUNT, ai_stage_times[s], ai_stage_order[s], univ_sort_keys);
  }
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j)
    for (int y = 0; y < 4; ++y) senshu_univ_table[j].race_history[URACE_EKIDEN01].stage_or_entry[y] = NOT_RUN;
  ai_order_result r{};
  ASSERT_TRUE(ai_best_order(kUniv, 8, r, nullptr, nullptr));
  ai_apply_order(kUniv, 8, r.order);
  double total = 0.0;
  int placed[8] = {};
  for (int p = 0; p < 8; ++p) {
    const int s = r.order[p];
    for (int j = 0; j < SENSHU_UNIV_COUNT; ++j)
      if (ai_runner_stage[j] == s) {
        total += ai_stage_times[s][j];
        EXPECT_EQ(relay_entry(senshu_univ_table[j], URACE_EKIDEN01), s);
        ++placed[s];
      }
  }
  for (int s = 0; s < 8; ++s) EXPECT_EQ(placed[s], 1) << s;
  EXPECT_EQ(ai_runner_stage[free_slot], -1);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(senshu_univ_table[free_slot].race_history[URACE_EKIDEN01].stage_or_entry[y], NOT_RUN);
  EXPECT_TRUE(same_bits(total, r.total));
}

}  // namespace
