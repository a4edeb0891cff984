// Training together, the rule the runner screen and auto mode share: whether
// the effort pays off, the doubling rounds of growth attempts, the booking,
// and a stop on the way.
#include <gtest/gtest.h>

#include <vector>

#include "kit/kit.h"
#include "season/season_settings.h"
#include "season/train_together.h"
#include "turn_fixture.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// What the hooks saw: the round sizes, each attempt as (u, n, grew), the growths reported.
std::vector<int64_t> rounds;
struct attempt_seen {
  int64_t u, n;
  bool grew;
};
std::vector<attempt_seen> attempts;
std::vector<int32_t> grown_seen;
int stop_at_attempt = 0;  // 0: never stop
bool stop_at_grown = false;

bool on_round(int64_t n) {
  rounds.push_back(n);
  return true;
}
bool on_attempt(int64_t u, int64_t n, bool grew) {
  attempts.push_back({u, n, grew});
  return stop_at_attempt == 0 || static_cast<int>(attempts.size()) < stop_at_attempt;
}
bool on_grown(int32_t, int32_t growths) {
  grown_seen.push_back(growths);
  return !stop_at_grown;
}
const train_together_show kShow = {on_round, on_attempt, on_grown};

// A seed whose first draw of rand_upto(99) pays off (below 5) or misses.
uint32_t seed_whose_first_draw(bool pays) {
  for (uint32_t seed = 1;; ++seed) {
    rand_seed(seed);
    if ((rand_upto(99) < 5) == pays) return seed;
  }
}

class TrainTogether : public SeasonTurn {
 protected:
  void SetUp() override {
    SeasonTurn::SetUp();
    vacation_active = 1;  // the growth step's own messages stay away
    reset();
  }
  // A fresh turn: no duty done, nothing seen, an older partner in the recent list.
  void reset() {
    rounds.clear();
    attempts.clear();
    grown_seen.clear();
    stop_at_attempt = 0;
    stop_at_grown = false;
    train_together_done = 0;
    for (int32_t& id : train_together_recent) id = -1;
    train_together_recent[0] = 99;
  }
};

constexpr int32_t kFirstYear = 17410;  // of school 0, the player's
constexpr int32_t kThirdYear = 0;

TEST_F(TrainTogether, PaysOffByTheDrawOrOnGraduationDayForAThirdYear) {
  const struct {
    const char* what;
    int32_t runner;
    int month, day;
    bool draw_pays;
    int32_t count;
    int64_t first_round;  // 0: a miss
  } cases[] = {
      {"a miss adds to the effort", kFirstYear, 6, 5, false, 4, 0},
      {"a pay-off without effort starts with one attempt", kFirstYear, 6, 5, true, 0, 1},
      {"a pay-off spends the effort", kFirstYear, 6, 5, true, 3, 3},
      {"a third-year on graduation day always pays off", kThirdYear, 3, 25, false, 2, 2},
      {"a first-year on graduation day pays only by the draw", kFirstYear, 3, 25, false, 6, 0},
      {"a third-year on another day pays only by the draw", kThirdYear, 3, 15, false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    set_date(1, c.month, c.day);
    senshu_koukou_rec& r = senshu_koukou_table[c.runner];
    r.train_together_count = c.count;
    r.train_together_growth = 7;
    rand_seed(seed_whose_first_draw(c.draw_pays));

    const int32_t grown = train_together_turn(c.runner, kShow);

    EXPECT_EQ(train_together_done, 1);
    EXPECT_EQ(train_together_recent[0], c.runner);
    EXPECT_EQ(train_together_recent[1], 99);
    EXPECT_EQ(train_together_active, 0);
    EXPECT_EQ(train_together_grew, 0);
    if (c.first_round == 0) {
      EXPECT_EQ(grown, 0);
      EXPECT_EQ(r.train_together_count, c.count + 1);
      EXPECT_EQ(r.train_together_growth, 7);
      EXPECT_TRUE(rounds.empty() && attempts.empty() && grown_seen.empty());
      continue;
    }
    // Rounds double until one grows him; only the last round grows.
    ASSERT_FALSE(rounds.empty());
    EXPECT_EQ(rounds[0], c.first_round);
    for (size_t k = 1; k < rounds.size(); ++k) EXPECT_EQ(rounds[k], 2 * rounds[k - 1]);
    size_t next = 0;
    int32_t counted = 0;
    for (size_t k = 0; k < rounds.size(); ++k)
      for (int64_t u = 1; u <= rounds[k]; ++u, ++next) {
        ASSERT_LT(next, attempts.size());
        EXPECT_EQ(attempts[next].u, u);
        EXPECT_EQ(attempts[next].n, rounds[k]);
        if (attempts[next].grew) {
          EXPECT_EQ(k, rounds.size() - 1) << "a round that grew him is the last";
          ++counted;
        }
      }
    EXPECT_EQ(next, attempts.size());
    EXPECT_GE(grown, 1);
    EXPECT_EQ(grown, counted);
    EXPECT_EQ(grown_seen, std::vector<int32_t>{grown});
    EXPECT_EQ(r.train_together_count, 0);
    EXPECT_EQ(r.train_together_growth, 7 + grown);
    EXPECT_EQ(r.speed_rank, senshu_koukou_1500_rank(c.runner));
    EXPECT_EQ(r.stamina_rank, senshu_koukou_10000_rank(c.runner));
  }
}

// A stop (a lost window behind a caller's message) books nothing: the duty
// stays open and the effort is kept.
TEST_F(TrainTogether, AStopBooksNothing) {
  for (const bool at_the_end : {false, true}) {
    SCOPED_TRACE(at_the_end ? "stopped at the growths' message" : "stopped after the first attempt");
    reset();
    stop_at_attempt = at_the_end ? 0 : 1;
    stop_at_grown = at_the_end;
    set_date(1, 3, 25);
    senshu_koukou_table[kThirdYear].train_together_count = 5;
    EXPECT_EQ(train_together_turn(kThirdYear, kShow), -1);
    EXPECT_EQ(senshu_koukou_table[kThirdYear].train_together_count, 5);
    EXPECT_EQ(train_together_done, 0);
    EXPECT_EQ(train_together_recent[0], 99);
    EXPECT_EQ(train_together_active, 0);
    EXPECT_EQ(train_together_grew, 0);
    if (!at_the_end) {
      EXPECT_EQ(attempts.size(), 1u);
    }
    EXPECT_EQ(grown_seen.size(), at_the_end ? 1u : 0u);
  }
}

// Who may be trained with: the runner screen refuses, and the news page sends
// the player to the third-years, by the same rule.
TEST_F(TrainTogether, OnGraduationDayOnlyAThirdYear) {
  struct {
    int month, day, grade;
    bool allowed;
  } cases[] = {{3, 25, 1, false}, {3, 25, 2, false}, {3, 25, 3, true}, {3, 15, 1, true}, {4, 25, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " grade " << c.grade);
    set_date(1, c.month, c.day);
    EXPECT_EQ(train_together_graduation_day(), c.month == 3 && c.day == 25);
    EXPECT_EQ(train_together_allowed_today(c.grade), c.allowed);
  }
}

}  // namespace
