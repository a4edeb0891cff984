// The AI pages of the New-Year relay, scripted: the player's AI stage
// assignment, the computer universities' AI placement in the entry, and the
// pre-race AI forecast.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_tools/ai_forecast.h"
#include "race_tools/ai_placement.h"
#include "race_tools/stage_net.h"
#include "relay_test_util.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

class AiPages : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start(0);
    record_frames(4000);
    build_relay_world(21);
    init_stage_time_predictor_weights();
    ASSERT_TRUE(load_course_relay(relay_ekiden01));
    place_all_entries(relay_ekiden01);
    game_mode = MODE_RUNNING;
    ai_prediction_page = 0;
    ai_prediction_scroll_x = 10;
  }
  void TearDown() override {
    relay_kit_stop();
    game_mode = MODE_RUNNING;
    ai_kakuritu01 = 20;
    vacation_active = 0;
  }
  relay_game_dir dir;
};

std::vector<int32_t> entries_of(int univ) {
  std::vector<int32_t> e;
  for (int j = univ * SENSHU_PER_UNIV; j < (univ + 1) * SENSHU_PER_UNIV; ++j)
    e.push_back(relay_entry(senshu_univ_table[j], URACE_EKIDEN01));
  return e;
}

int count_frames_with(const char* cp932) {
  int n = 0;
  for (const Frame& f : frames()) n += f.has(cp932) ? 1 : 0;
  return n;
}

// ---- the player's AI stage assignment ----------------------------------------------

TEST_F(AiPages, AssignmentBackChangesNothingAndShowsTheComputerShare) {
  const std::vector<int32_t> before = entries_of(player_univ);
  wait_text("AIに区間配置を任せる");
  click_text("＜＜戻る");
  ai_stage_assignment_screen();
  EXPECT_EQ(entries_of(player_univ), before);
  const Text* share = frames().front().find("コンピュータの学校が80％の確率で選択する区間配置のやり方です");
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->x, 50);
  EXPECT_EQ(share->y, 530);
}

TEST_F(AiPages, AssignmentSearchPlacesTheBestOrderAndListsItsStages) {
  wait_text("AIに区間配置を任せる");
  click_text("AIに区間配置を任せる");
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  wait_pumps(1000000);
  ai_stage_assignment_screen();
  const std::vector<int32_t> placed = entries_of(player_univ);
  // the same search on its own
  ASSERT_TRUE(ai_stage_keys(player_univ, AI_MAX_STAGES));
  ai_order_result best{};
  ASSERT_TRUE(ai_best_order(player_univ, AI_MAX_STAGES, best, nullptr, nullptr));
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j) relay_set_entry(senshu_univ_table[j], URACE_EKIDEN01, NOT_RUN);
  ai_apply_order(player_univ, AI_MAX_STAGES, best.order);
  EXPECT_EQ(entries_of(player_univ), placed);
  int per_stage[AI_MAX_STAGES] = {};
  for (int32_t s : placed)
    if (s != NOT_RUN) ++per_stage[s];
  for (int s = 0; s < AI_MAX_STAGES; ++s) EXPECT_EQ(per_stage[s], 1) << s;
  // the completion page: the stages in the order they picked
  const Frame& done = frames().back();
  ASSERT_TRUE(done.has("区間配置完了しました！"));
  for (int p = 0; p < AI_MAX_STAGES; ++p) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d区", best.order[p] + 1);
    bool at_place = false;
    for (const Text& t : done.texts) at_place |= t.text == label && t.x == 100 + 50 * p && t.y == 300;
    EXPECT_TRUE(at_place) << p;
  }
  EXPECT_TRUE(saw_text("0/3628800"));
  EXPECT_TRUE(saw_text("3600000/3628800"));
  EXPECT_FALSE(saw_text("3628800/3628800"));
}

TEST_F(AiPages, AssignmentComputerRuleIsTheComputerUniversitiesPlacement) {
  const std::vector<int32_t> usual = entries_of(player_univ);  // the computer placement of the fixture
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j)
    if (senshu_univ_table[j].univ_id == player_univ) relay_set_entry(senshu_univ_table[j], URACE_EKIDEN01, 9);
  wait_text("他の学校と同じような区間配置をする");
  click_text("他の学校と同じような区間配置をする");
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  ai_stage_assignment_screen();
  EXPECT_EQ(entries_of(player_univ), usual);
  EXPECT_TRUE(frames().back().has("区間配置完了しました！"));
}

// ---- the computer universities' AI placement ------------------------------------------

TEST_F(AiPages, EntryPlacesNoneAtZeroAndAllAtHundredWithFortyDraws) {
  vacation_active = 1;  // no player's screen; his university is placed like the others
  rand_seed(99);
  uint32_t after_forty = 0;
  for (int i = 0; i <= 40; ++i) after_forty = static_cast<uint32_t>(rand_upto(999999));
  for (int chance : {0, 100}) {
    SCOPED_TRACE(chance);
    reset();
    record_frames(4000);
    wait_pumps(100000000);
    ai_kakuritu01 = chance;
    entry_screen_open = 0;
    rand_seed(99);
    ekiden01_entry();
    EXPECT_EQ(static_cast<uint32_t>(rand_upto(999999)), after_forty);  // exactly forty draws
    if (chance == 0) {
      EXPECT_EQ(count_frames_with("AI推測タイムで区間配置を決定する大学"), 0);
      continue;
    }
    EXPECT_TRUE(saw_text("AI推測タイムで区間配置を決定する大学 20校目"));
    EXPECT_FALSE(saw_text("AI推測タイムで区間配置を決定する大学 21校目"));
    for (int u = 0; u < UNIV_COUNT; ++u) {
      if (univ_table[u].in_ekiden01 != 1) continue;
      SCOPED_TRACE(u);
      const std::vector<int32_t> placed = entries_of(u);
      ASSERT_TRUE(ai_stage_keys(u, AI_MAX_STAGES));
      ai_order_result best{};
      ASSERT_TRUE(ai_best_order(u, AI_MAX_STAGES, best, nullptr, nullptr));
      ai_apply_order(u, AI_MAX_STAGES, best.order);
      EXPECT_EQ(entries_of(u), placed);
    }
  }
}

TEST_F(AiPages, SearchPutsAStrongClimberOnStageFive) {
  // ten healthy, nearly equal runners; one of them a born climber
  wait_pumps(1000000);
  const int u = player_univ;
  for (int j = u * SENSHU_PER_UNIV; j < (u + 1) * SENSHU_PER_UNIV; ++j) {
    senshu_univ_rec& r = senshu_univ_table[j];
    const int k = j - u * SENSHU_PER_UNIV;
    r.grade = k < 10 ? 1 + k % 4 : 0;
    r.injured = 0;
    r.curve_b = 0.16505;
    r.curve_a = 9.165e-7 + 1e-9 * k;
    r.uphill = k == 6 ? 99 : 20;
    r.downhill = 50;
    r.tenacity = r.spurt = r.solo = r.temper = r.charisma = r.wind_res = r.heat_res = r.cold_res = 50;
    r.fatigue = 0;
    r.condition = 100;
  }
  ASSERT_TRUE(ai_stage_keys(u, AI_MAX_STAGES));
  ai_order_result best{};
  ASSERT_TRUE(ai_best_order(u, AI_MAX_STAGES, best, nullptr, nullptr));
  ai_apply_order(u, AI_MAX_STAGES, best.order);
  EXPECT_EQ(relay_entry(senshu_univ_table[u * SENSHU_PER_UNIV + 6], URACE_EKIDEN01), 4);
}

// ---- the pre-race AI forecast -----------------------------------------------------------

// Makes university b's entrants copies of university a's (same stages), so
// their predicted totals are equal.
void twin_universities(int a, int b) {
  for (int j = 0; j < SENSHU_PER_UNIV; ++j) {
    senshu_univ_rec& from = senshu_univ_table[a * SENSHU_PER_UNIV + j];
    senshu_univ_rec& to = senshu_univ_table[b * SENSHU_PER_UNIV + j];
    const int32_t id = to.tsuusan_id;
    to = from;
    to.univ_id = b;
    to.tsuusan_id = id;
  }
}

int row_of(const Frame& f, int x, const char* name_cp932) {
  for (const Text& t : f.texts)
    if (t.x == x && t.text.find(name_cp932) != std::string::npos && t.text.find("位 ") != std::string::npos) return t.y;
  return -1;
}

TEST_F(AiPages, ForecastEqualTotalsByIdOnBothPagesAndThePlayerFramedInEveryBlock) {
  std::vector<int> field;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].in_ekiden01 == 1 && u != player_univ) field.push_back(u);
  const int a = field[0], b = field[1];  // a < b
  twin_universities(a, b);
  wait_text("総合順位予想");
  click_text("区間別順位推移表示へ");
  wait_text("区間別詳細");
  key(DIK_LEFT);  // already at the first block: stays
  for (int i = 0; i < 10; ++i) key(DIK_RIGHT);  // one more than there are blocks
  click_text("総合順位予想に戻る");
  wait_text("区間賞予想");
  key(DIK_RETURN);
  game_mode = MODE_PROCESS_TURN;
  ekiden_ai_prediction();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);  // Enter: on with the race
  EXPECT_EQ(ai_prediction_page, 0);
  EXPECT_EQ(ai_prediction_scroll_x, -8144);

  const Frame& overview = frames().front();
  const int ya = row_of(overview, 2, univ_table[a].name), yb = row_of(overview, 2, univ_table[b].name);
  ASSERT_GT(ya, 0);
  EXPECT_EQ(yb, ya + 20);
  // every stage page drawn: scroll 10, 10 again, then -896 ... -8144 and -8144 again
  std::vector<int> scrolls;
  for (const Frame& f : frames()) {
    if (!f.has("区間別詳細")) continue;
    const Text* head = f.find("終了時点予想");
    ASSERT_NE(head, nullptr);
    // the leftmost block drawn is the stage at x 10: its number gives the scroll
    EXPECT_EQ(head->x, 12);
    scrolls.push_back(10 - 906 * (std::atoi(head->text.c_str()) - 1));
    // the twins: equal totals, the lower id above, in every block shown
    int block_rows[2] = {row_of(f, head->x, univ_table[a].name), row_of(f, head->x, univ_table[b].name)};
    EXPECT_EQ(block_rows[1], block_rows[0] + 20);
    // the player's row framed in red in every block on the page
    int red = 0, blocks = 0;
    for (const Text& t : f.texts)
      if (t.y == 60 && t.text.find("終了時点予想") != std::string::npos) ++blocks;
    for (const Rect& r : f.rects) red += (r.fill == 0 && r.color == pack_color(255, 0, 0) && r.x2 - r.x1 == 865) ? 1 : 0;
    EXPECT_EQ(red, blocks);
    EXPECT_GE(blocks, 1);
  }
  ASSERT_EQ(scrolls.size(), 12u);
  EXPECT_EQ(scrolls[0], 10);
  EXPECT_EQ(scrolls[1], 10);
  EXPECT_EQ(scrolls[10], -8144);
  EXPECT_EQ(scrolls[11], -8144);
}

TEST_F(AiPages, ForecastBackReturnsToTheEntryAndShortTeamsShowTheirOwnFormats) {
  // a university with a runner on the first stage only: under ten hours, and
  // empty runner cells on the other stages
  std::vector<int> field;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].in_ekiden01 == 1 && u != player_univ) field.push_back(u);
  const int u = field[2];
  for (int j = u * SENSHU_PER_UNIV; j < (u + 1) * SENSHU_PER_UNIV; ++j)
    if (relay_entry(senshu_univ_table[j], URACE_EKIDEN01) > 0) relay_set_entry(senshu_univ_table[j], URACE_EKIDEN01, NOT_RUN);
  // and nobody at all on the last stage: its stage-winner line stays empty
  for (int j = 0; j < SENSHU_UNIV_COUNT; ++j)
    if (relay_entry(senshu_univ_table[j], URACE_EKIDEN01) == 9) relay_set_entry(senshu_univ_table[j], URACE_EKIDEN01, NOT_RUN);
  wait_text("総合順位予想");
  click_text("区間別順位推移表示へ");
  wait_text("区間別詳細");
  click_text("総合順位予想に戻る");
  wait_text("区間賞予想");
  click_text("＜＜戻る");
  game_mode = MODE_PROCESS_TURN;
  ekiden_ai_prediction();
  EXPECT_EQ(game_mode, MODE_RUNNING);  // back to the entry: the race waits

  const Frame& overview = frames().front();
  const int y = row_of(overview, 2, univ_table[u].name);
  ASSERT_GT(y, 0);
  const Text* total = nullptr;
  for (const Text& t : overview.texts)
    if (t.x == 160 && t.y == y) total = &t;
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text.substr(0, 1).find_first_of("0123456789"), 0u) << total->utf8();  // "%d時間": no pad
  int winner_lines = 0;
  for (const Text& t : overview.texts) winner_lines += (t.x == 400 && t.y >= 120 && t.text.find("区 ") == 2) ? 1 : 0;
  EXPECT_EQ(winner_lines, 9);
  for (const Text& t : overview.texts) EXPECT_FALSE(t.x == 700 && t.y == 120 + 20 * 9) << t.utf8();
  const Frame& stage = frames()[1];
  ASSERT_TRUE(stage.has("区間別詳細"));
  const int ys = row_of(stage, 12, univ_table[u].name);
  ASSERT_GT(ys, 0);
  bool padded = false, runner_cell = false;
  for (const Text& t : stage.texts) {
    if (t.y != ys) continue;
    if (t.x == 170) padded = t.text[0] == ' ';  // "%2d時間"
    if (t.x == 310) runner_cell = true;
  }
  EXPECT_TRUE(padded);
  EXPECT_TRUE(runner_cell);  // stage 1: his runner
  // stage 2 (the second block) has none of his runners: the row has no runner cells
  int other = -1;
  for (const Text& t : stage.texts)
    if (t.x == 916 + 2 && t.text.find(univ_table[u].name) != std::string::npos) other = t.y;
  ASSERT_GT(other, 0);
  for (const Text& t : stage.texts) EXPECT_FALSE(t.y == other && t.x >= 916 + 300 && t.x < 916 + 865) << t.utf8();
}

}  // namespace
