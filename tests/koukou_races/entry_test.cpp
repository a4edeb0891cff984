// The entry of the prefectural qualifiers: the computer schools' stage orders
// and the player's entry page (sorts, held-button stepping and wrap, the stage
// check, leaving and coming back, the holiday).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_test_util.h"
#include "univ_ekiden/relay.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

const koukou_relay_desc& D = koukou_relay_yosenkoukou;

class KoukouEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start(0);
    kit_headless::record_frames(2000);
    dir_ = std::make_unique<koukou_game_dir>();
    build_koukou_world(21);
    roster_sort_key = 5;
    game_mode = MODE_RUNNING;
  }
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
    game_mode = MODE_RUNNING;
  }
  std::unique_ptr<koukou_game_dir> dir_;
};

int count_frames_with(const char* cp932) {
  int n = 0;
  for (const auto& f : kit_headless::frames()) n += f.find(cp932) != nullptr ? 1 : 0;
  return n;
}

double raw(const senshu_koukou_rec& r, double d) { return r.curve_a * d * d + r.curve_b * d; }

TEST_F(KoukouEntry, ComputerOrderTakesThePassesInTurnWithHealthyRunnersFirst) {
  // one school with ten injured runners: its five healthy ones go first
  const int sick = first_school_of(3);
  for (int j = 0; j < 15; ++j) senshu_koukou_table[sick * 15 + j].injured = j < 10 ? 1 : 0;
  vacation_active = 1;
  kit_headless::wait_pumps(50);
  yosenkoukou_entry();
  ASSERT_EQ(entry_screen_open, 1);
  for (int p : {SMALL_PREF, 3}) {
    ASSERT_GT(koukou_build_field(D, p, -1), 0);
    char msg[200];
    EXPECT_TRUE(koukou_check_field_entries(D, msg, sizeof msg)) << cp932_to_utf8(msg);
  }
  // an ordinary school: the three fastest healthy over 9000 m run 1区, 3区, 4区 in that order
  const int school = first_school_of(SMALL_PREF) + 1;
  std::vector<int> healthy;
  for (int j = 0; j < 15; ++j)
    if (senshu_koukou_table[school * 15 + j].injured == 0) healthy.push_back(school * 15 + j);
  ASSERT_GE(healthy.size(), 7u);
  std::stable_sort(healthy.begin(), healthy.end(), [](int a, int b) {
    return raw(senshu_koukou_table[a], 9000) < raw(senshu_koukou_table[b], 9000);
  });
  const int want[3] = {0, 2, 3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(koukou_entry(senshu_koukou_table[healthy[i]], D.krelay), want[i]);
  // of the others the fastest over 3000 m runs 2区
  int best3000 = -1;
  for (size_t i = 3; i < healthy.size(); ++i)
    if (best3000 < 0 || raw(senshu_koukou_table[healthy[i]], 3000) < raw(senshu_koukou_table[best3000], 3000))
      best3000 = healthy[i];
  EXPECT_EQ(koukou_entry(senshu_koukou_table[best3000], D.krelay), 1);

  // the school with five healthy runners: they take five stages, the injured with the lower ids the rest
  int healthy_in = 0;
  std::vector<int> injured_in;
  for (int j = 0; j < 15; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[sick * 15 + j];
    if (koukou_entry(r, D.krelay) == NOT_RUN) continue;
    if (r.injured == 1)
      injured_in.push_back(sick * 15 + j);
    else
      ++healthy_in;
  }
  EXPECT_EQ(healthy_in, 5);
  ASSERT_EQ(injured_in.size(), 2u);
  EXPECT_EQ(injured_in[0], sick * 15 + 0);
  EXPECT_EQ(injured_in[1], sick * 15 + 1);
  EXPECT_EQ(koukou_entry(senshu_koukou_table[sick * 15 + 0], D.krelay), 5);  // 6区, then 5区
  EXPECT_EQ(koukou_entry(senshu_koukou_table[sick * 15 + 1], D.krelay), 4);
  // on the holiday the player's school keeps the computer's order, and no page was shown
  EXPECT_EQ(count_frames_with("次の画面で出場選手を決定してください"), 0);
  EXPECT_EQ(count_frames_with("大会へ進む＞＞"), 0);
}

// One school's computer choice (what a script enters for the player's school)
// is the stage order the holiday's entry gives it: injured runners share one
// key, so their ties must fall in id order as in the country-wide ranking.
TEST_F(KoukouEntry, OneSchoolsComputerChoiceIsTheHolidaysEntry) {
  const int sick = first_school_of(3);
  for (int j = 0; j < 15; ++j) senshu_koukou_table[sick * 15 + j].injured = j % 3 != 2 ? 1 : 0;
  vacation_active = 1;
  kit_headless::wait_pumps(50);
  yosenkoukou_entry();
  ASSERT_EQ(entry_screen_open, 1);
  for (int school : {player_koukou, sick, first_school_of(SMALL_PREF) + 1, first_school_of(3) + 2}) {
    SCOPED_TRACE(school);
    int32_t ids[15], stages[15];
    ASSERT_EQ(koukou_entry_computer_choice(D, school, ids, stages), 15);
    int entered = 0;
    for (int j = 0; j < 15; ++j) {
      EXPECT_EQ(ids[j], school * 15 + j);
      EXPECT_EQ(stages[j], koukou_entry(senshu_koukou_table[ids[j]], D.krelay)) << j;
      entered += stages[j] != NOT_RUN;
    }
    EXPECT_EQ(entered, D.stages);
  }
  vacation_active = 0;
}

TEST_F(KoukouEntry, PlayerPageStepsWrapsChecksLeavesAndComesBack) {
  const int y0 = 50;
  kit_headless::wait_text("次の画面で出場選手を決定してください");
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::wait_pumps(5);
  kit_headless::click_text("スピ");  // fastest over 1500 m first
  // row 0: a right click from 不出場 wraps to 7区, a left click from 7区 wraps to 不出場
  kit_headless::click(10, y0 + 8, MOUSE_RIGHT);
  kit_headless::wait_text(" 7区");
  kit_headless::click(10, y0 + 8);
  // row 1 held down: it keeps stepping
  kit_headless::mouse_move(10, y0 + 30 + 8);
  kit_headless::mouse_down(MOUSE_LEFT);
  kit_headless::wait_text(" 3区");
  kit_headless::mouse_up(MOUSE_LEFT);
  kit_headless::click_text("大会へ進む＞＞");  // incomplete: refused
  kit_headless::wait_text("区の選手が現在");
  kit_headless::key(DIK_SPACE);
  kit_headless::click_text("学校画面");
  yosenkoukou_entry();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  EXPECT_EQ(count_frames_with("次の画面で出場選手を決定してください"), 1);
  EXPECT_EQ(count_frames_with("1区の選手が現在0名選択されています") +
                count_frames_with("1区の選手が現在1名選択されています") +
                count_frames_with("2区の選手が現在0名選択されています"),
            1);
  EXPECT_EQ(roster_sort_key, 6);
  for (int k = 0; k + 1 < 15; ++k)
    EXPECT_LE(koukou_model_time(list_row_ids[k], 1500.0), koukou_model_time(list_row_ids[k + 1], 1500.0)) << k;
  const int row0 = list_row_ids[0], row1 = list_row_ids[1];
  EXPECT_EQ(koukou_entry(senshu_koukou_table[row0], D.krelay), NOT_RUN);
  const int32_t held = koukou_entry(senshu_koukou_table[row1], D.krelay);
  EXPECT_GE(held, 2) << "a held button steps more than once";
  // the other computer schools are entered; the player's starts empty
  int mine = 0;
  for (int j = 0; j < 15; ++j) mine += koukou_entry(senshu_koukou_table[player_koukou * 15 + j], D.krelay) != NOT_RUN;
  EXPECT_EQ(mine, 1);

  // back through 進む: no banner, no new order; a complete order is accepted
  kit_headless::reset();
  kit_headless::record_frames(2000);
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::call([] {
    for (int j = 0; j < 15; ++j) koukou_set_entry(senshu_koukou_table[player_koukou * 15 + j], D.krelay, j < 7 ? j : -1);
  });
  kit_headless::click_text("大会へ進む＞＞");
  kit_headless::wait_pumps(400);
  game_mode = 55;
  game_screen = SCREEN_NEWS;
  yosenkoukou_entry();
  EXPECT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, 55) << "unchanged: the race follows";
  EXPECT_EQ(count_frames_with("次の画面で出場選手を決定してください"), 0);
  EXPECT_EQ(count_frames_with("区の選手が現在"), 0);
  char msg[200];
  ASSERT_GT(koukou_build_field(D, SMALL_PREF, -1), 0);
  EXPECT_TRUE(koukou_check_field_entries(D, msg, sizeof msg)) << cp932_to_utf8(msg);
  game_mode = MODE_RUNNING;
}

TEST_F(KoukouEntry, PageShowsEveryRunnerWithStageCellsAndThePanel) {
  vacation_active = 1;
  yosenkoukou_entry();
  vacation_active = 0;
  roster_sort_key = 3;  // set by another list: runner-id order, no head lit
  koukou_set_entry(senshu_koukou_table[player_koukou * 15 + 4], D.krelay, 2);
  koukou_set_entry(senshu_koukou_table[player_koukou * 15 + 5], D.krelay, 2);
  senshu_koukou_table[player_koukou * 15 + 6].injured = 1;
  senshu_koukou_table[player_koukou * 15 + 7].best_10000 = 59940.0;  // never run
  yosenkoukou_entry_draw();
  const kit_headless::Frame& f = kit_headless::frames().back();
  for (int k = 0; k < 15; ++k) EXPECT_EQ(list_row_ids[k], player_koukou * 15 + k);
  const kit_headless::Text* t = f.find("複数選択中");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 450);
  EXPECT_EQ(t->y, 700);
  EXPECT_NE(f.find("怪我"), nullptr);
  // A best never run leaves its cell (row 7, x 580) empty.
  for (const kit_headless::Text& c : f.texts) EXPECT_FALSE(c.x == 580 && c.y == 50 + 30 * 7) << c.utf8();
  EXPECT_EQ(f.find("999分00秒"), nullptr);
  EXPECT_NE(f.find("7区"), nullptr);
  char title[64];
  std::snprintf(title, sizeof title, "%s予選", todoufuken_table[SMALL_PREF].name);
  EXPECT_NE(f.find(title), nullptr);
}

}  // namespace
