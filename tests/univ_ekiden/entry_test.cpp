// Entry routines: the computer placements and the player's entry screen driven
// by a script (sorting, paging, stage cells, the refused incomplete order,
// leaving and coming back through 進む).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "relay_test_util.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

class RelayEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start(0);
    kit_headless::record_frames(2000);
    build_relay_world(21);
    roster_twenty_rows = 0;
    roster_page = 0;
    roster_sort_key = 5;
    best_or_latest = 0;
    game_mode = MODE_RUNNING;
  }
  void TearDown() override {
    relay_kit_stop();
    game_mode = MODE_RUNNING;
  }
  relay_game_dir dir;
};

bool frame_has(const kit_headless::Frame& f, const char* cp932) { return f.find(cp932) != nullptr; }

int count_frames_with(const char* cp932) {
  int n = 0;
  for (const auto& f : kit_headless::frames()) n += frame_has(f, cp932) ? 1 : 0;
  return n;
}

TEST_F(RelayEntry, ComputerPlacementFillsEveryStageOnceWithHealthyRunnersFirst) {
  for (const univ_relay_desc* d : {&relay_ekiden10, &relay_ekiden11, &relay_ekiden01}) {
    SCOPED_TRACE(d->stem);
    ASSERT_TRUE(load_course_relay(*d));
    // a free slot with stale entries in every school year must never run
    for (int y = 0; y < 4; ++y) senshu_univ_table[38].race_history[d->kind].stage_or_entry[y] = 0;
    place_all_entries(*d);
    char msg[200];
    EXPECT_TRUE(relay_check_entries(*d, msg, sizeof msg)) << cp932_to_utf8(msg);
    for (int u = 0; u < UNIV_COUNT; ++u) {
      if (univ_table[u].*d->flag != 1) continue;
      int healthy_left = 0, injured_in = 0;
      for (int i = u * 40; i < u * 40 + 40; ++i) {
        const senshu_univ_rec& r = senshu_univ_table[i];
        if (r.grade == 0) {
          EXPECT_EQ(relay_entry(r, d->kind), NOT_RUN);
          continue;
        }
        const bool in = relay_entry(r, d->kind) != NOT_RUN;
        if (!in && r.injured == 0) ++healthy_left;
        if (in && r.injured == 1) ++injured_in;
      }
      EXPECT_EQ(injured_in, 0) << u;  // injured runners sort last and are never needed here
      EXPECT_GT(healthy_left, 0) << u;
    }
  }
  // November: each university's fastest at 18 km with tenacity runs 7区
  const int u = [] {
    for (int v = 0; v < UNIV_COUNT; ++v)
      if (univ_table[v].in_ekiden11 == 1) return v;
    return 0;
  }();
  ASSERT_TRUE(load_course_relay(relay_ekiden11));
  place_all_entries(relay_ekiden11);
  int best = -1;
  double best_t = 1e18;
  for (int i = u * 40; i < u * 40 + 40; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (r.grade == 0 || r.injured == 1) continue;
    const double d = 18000;
    const double t = r.curve_a * d * d + r.curve_b * d + distance_base_time(d) + r.spurt * (-0.32653061224489793) +
                     (99 - r.tenacity) * 0.9183676530612246;
    if (t < best_t) best_t = t, best = i;
  }
  EXPECT_EQ(relay_entry(senshu_univ_table[best], URACE_EKIDEN11), 6);
}

TEST_F(RelayEntry, NewYearUsualPlacementPutsTheBestClimberOn5kuAmongTheTenFastest) {
  ASSERT_TRUE(load_course_relay(relay_ekiden01));
  place_all_entries(relay_ekiden01);
  const int u = player_univ;
  std::vector<std::pair<double, int>> order;
  for (int i = u * 40; i < u * 40 + 40; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (r.grade == 0) continue;
    const double d = 21097.5;
    double h = r.injured == 1 ? 360001.0
                              : r.curve_a * d * d + r.curve_b * d + distance_base_time(d) +
                                    (99 - r.tenacity) * 1.8665819387755103 + r.spurt * (-0.32653061224489793);
    order.push_back({h, i});
  }
  std::stable_sort(order.begin(), order.end());
  int climber = order[0].second;
  for (int j = 0; j < 10; ++j)
    if (senshu_univ_table[order[j].second].uphill > senshu_univ_table[climber].uphill) climber = order[j].second;
  EXPECT_EQ(relay_entry(senshu_univ_table[climber], URACE_EKIDEN01), 4);
  std::set<int> stages;
  for (int i = u * 40; i < u * 40 + 40; ++i)
    if (relay_entry(senshu_univ_table[i], URACE_EKIDEN01) != NOT_RUN)
      stages.insert(relay_entry(senshu_univ_table[i], URACE_EKIDEN01));
  EXPECT_EQ(stages.size(), 10u);
}

TEST_F(RelayEntry, PlayerScreenSortsPagesRefusesLeavesAndComesBack) {
  const univ_relay_desc& d = relay_ekiden11;
  const int pitch = 18;
  kit_headless::wait_text("次の画面で出場選手を決定してください");  // the entry panel
  kit_headless::key(DIK_SPACE);
  kit_headless::click_text("大会へ進む＞＞");  // nothing entered yet: refused
  kit_headless::wait_text("1区の選手が現在0名選択されています");
  kit_headless::key(DIK_SPACE);
  kit_headless::click_text("学年順");
  // rows 0..7 on stages 1..8: row r is clicked r + 1 times (left: next stage)
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c <= r; ++c) kit_headless::click(10, 50 + pitch * r + 8);
  // row 8: a right click turns 不出場 into the last stage, a second left click back to 不出場
  kit_headless::click(10, 50 + pitch * 8 + 8, MOUSE_RIGHT);
  kit_headless::click(10, 50 + pitch * 8 + 8);
  kit_headless::click_text("20人表示へ");
  kit_headless::key(DIK_DOWN);
  kit_headless::wait_text("↑↓で頁切替 2頁目");
  kit_headless::click_text("40人表示へ");
  kit_headless::click_text("学校画面");  // leave the entry for another screen

  entry_screen_open = 0;
  univ_entry(d);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  EXPECT_EQ(entry_screen_open, 1);
  EXPECT_EQ(count_frames_with("次の画面で出場選手を決定してください"), 1);
  EXPECT_EQ(count_frames_with("1区の選手が現在0名選択されています"), 1);

  // sorted fourth-years first, ties by id, free slots last
  for (int k = 0; k + 1 < 40; ++k) {
    const senshu_univ_rec& a = senshu_univ_table[list_row_ids[k]];
    const senshu_univ_rec& b = senshu_univ_table[list_row_ids[k + 1]];
    ASSERT_EQ(a.univ_id, player_univ);
    EXPECT_TRUE(4 - a.grade < 4 - b.grade || (a.grade == b.grade && list_row_ids[k] < list_row_ids[k + 1])) << k;
  }
  for (int r = 0; r < 9; ++r)
    EXPECT_EQ(relay_entry(senshu_univ_table[list_row_ids[r]], d.kind), r < 8 ? r : NOT_RUN) << r;
  // the page of 20 rows and its bottom panel
  const kit_headless::Frame* paged = nullptr;
  for (const auto& f : kit_headless::frames())
    if (frame_has(f, "↑↓で頁切替 2頁目")) paged = &f;
  ASSERT_NE(paged, nullptr);
  char first_on_stage1[40];
  std::snprintf(first_on_stage1, sizeof first_on_stage1, "%s(%d)", senshu_univ_table[list_row_ids[0]].name,
                senshu_univ_table[list_row_ids[0]].grade);
  const kit_headless::Text* t = paged->find(first_on_stage1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 50);
  EXPECT_EQ(t->y, 700);
  int labels = 0;  // the eight stage labels of the November list's bottom panel
  for (const auto& tx : paged->texts)
    if ((tx.y == 700 || tx.y == 740) && tx.x % 200 == 10) ++labels;
  EXPECT_EQ(labels, 8);
  EXPECT_TRUE(paged->has("8区"));

  // back through 進む: no panel, no new placement, the entries as left
  kit_headless::reset();
  kit_headless::record_frames(2000);
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::click_text("大会へ進む＞＞");
  kit_headless::wait_pumps(400);
  game_mode = MODE_RUNNING;
  univ_entry(d);
  EXPECT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(count_frames_with("次の画面で出場選手を決定してください"), 0);
  EXPECT_EQ(count_frames_with("区の選手が現在"), 0);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(relay_entry(senshu_univ_table[list_row_ids[r]], d.kind), r);
}

TEST_F(RelayEntry, OnHolidayThePlayersUniversityRunsTheComputerPlacementWithoutAPage) {
  vacation_active = 1;
  entry_screen_open = 0;
  kit_headless::wait_pumps(50);
  univ_entry(relay_ekiden10);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(count_frames_with("次の画面で出場選手を決定してください"), 0);
  char msg[200];
  EXPECT_TRUE(relay_check_entries(relay_ekiden10, msg, sizeof msg)) << cp932_to_utf8(msg);
  int mine = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (senshu_univ_table[i].univ_id == player_univ && relay_entry(senshu_univ_table[i], URACE_EKIDEN10) != NOT_RUN)
      ++mine;
  EXPECT_EQ(mine, 6);
  vacation_active = 0;
}

TEST_F(RelayEntry, TeamCountMismatchIsShownToThePlayerButNeverStopsTheHoliday) {
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (u != player_univ && univ_table[u].*relay_ekiden10.flag == 1) {
      univ_table[u].*relay_ekiden10.flag = 0;  // one team short of the compact file
      break;
    }
  for (int holiday = 1; holiday >= 0; --holiday) {
    SCOPED_TRACE(holiday);
    const int shown_before = count_frames_with("前回大会ファイル");
    vacation_active = holiday;
    entry_screen_open = 0;
    game_flags[GF_NO_UNIV_COACHING] = 1;  // no entry page after the check
    kit_headless::wait_pumps(50);
    if (!holiday) kit_headless::key(DIK_SPACE);
    univ_entry(relay_ekiden10);
    EXPECT_EQ(game_mode, MODE_RUNNING);
    EXPECT_EQ(count_frames_with("前回大会ファイル") > shown_before, holiday == 0);
  }
  game_flags[GF_NO_UNIV_COACHING] = 0;
  game_flags[GF_COMPACT_LAST_DAT] = 0;
}

TEST_F(RelayEntry, NewYearEntryDrawsOnceForEveryUniversity) {
  vacation_active = 1;
  entry_screen_open = 0;
  kit_headless::wait_pumps(100000);  // the AI placements pump as they search
  rand_seed(77);
  univ_entry(relay_ekiden01);
  const int after_entry = rand_upto(1000000);
  rand_seed(77);
  for (int u = 0; u < UNIV_COUNT; ++u) rand_upto(99);
  EXPECT_EQ(after_entry, rand_upto(1000000));
  EXPECT_EQ(count_frames_with("コンピュータの学校は、"), 0);  // no explanation on holiday
  char msg[200];
  EXPECT_TRUE(relay_check_entries(relay_ekiden01, msg, sizeof msg)) << cp932_to_utf8(msg);
  vacation_active = 0;
}

}  // namespace

namespace {

// The New-Year list: the explanation page, the AI view sorted by a stage's
// predicted time, and the ability view again with no sort label lit.
TEST_F(RelayEntry, NewYearListSortsByAPredictedStageTimeInTheAIView) {
  ai_view = 0;
  ai_sort_active = 0;
  ai_sort_column = 0;
  vacation_active = 0;
  entry_screen_open = 0;
  kit_headless::wait_text("次の画面で出場選手を決定してください");
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("コンピュータの学校は、20％の確率でAI予測タイムの合計が最速になる配置をしますが、");
  kit_headless::key(DIK_SPACE);
  kit_headless::click_text("AI予測へ");
  kit_headless::click_text(" 3区");
  kit_headless::click_text("能力へ");
  kit_headless::click_text("学校画面");
  univ_entry(relay_ekiden01);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  EXPECT_EQ(ai_view, 0);
  EXPECT_EQ(ai_sort_active, 1);
  EXPECT_EQ(ai_sort_column, 2);
  // rows in ascending predicted 3区 time, ties by id
  for (int k = 0; k + 1 < 40; ++k) {
    const double a = ai_predict_stage_time(list_row_ids[k], 2), b = ai_predict_stage_time(list_row_ids[k + 1], 2);
    EXPECT_TRUE(a < b || (a == b && list_row_ids[k] < list_row_ids[k + 1])) << k;
  }
  // the AI view after the sort: its header lit, the first row's predicted time in its column
  const kit_headless::Frame* ai = nullptr;
  for (const auto& f : kit_headless::frames())
    if (frame_has(f, "能力へ") && frame_has(f, "※AI予測TIME ポンコツかもm(__)m")) ai = &f;
  ASSERT_NE(ai, nullptr);
  const kit_headless::Text* head = ai->find(" 3区");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->x, 395);
  EXPECT_EQ(head->color, pack_color(200, 200, 200));
  EXPECT_EQ(ai->find(" 4区")->color, pack_color(0, 200, 0));
  const int32_t t = trunc_i32(ai_predict_stage_time(list_row_ids[0], 2));
  char cell[32];
  std::snprintf(cell, sizeof cell, "%2d分%02d秒", t / 60, t % 60);
  bool found = false;
  for (const auto& tx : ai->texts) found = found || (tx.x == 395 && tx.y == 50 && tx.text == cell);
  EXPECT_TRUE(found) << ai->dump();
  EXPECT_FALSE(ai->has("学年順"));
  // back in the ability view the sort labels are not lit while the AI sort holds
  const kit_headless::Frame& last = kit_headless::frames().back();
  ASSERT_TRUE(last.has("AI予測へ"));
  EXPECT_EQ(last.find("学年順")->color, pack_color(0, 200, 0));
  ai_sort_active = 0;
}

}  // namespace

namespace {

// The check behind "大会へ進む＞＞" names the first stage whose count is not one.
TEST_F(RelayEntry, ValidationNamesTheFirstStageWithoutExactlyOneRunner) {
  const univ_relay_desc& d = relay_ekiden11;
  ASSERT_TRUE(load_course_relay(d));
  struct check_case {
    int stages[9];  // stage of the player's runners 0..8 (-1: not entered)
    const char* message;
  } cases[] = {
      {{0, 1, 3, 4, 5, 6, 7, 7, -1}, "3区の選手が現在0名選択されています"},
      {{0, 0, 1, 3, 4, 5, 6, 7, -1}, "1区の選手が現在2名選択されています"},
      {{0, 1, 2, 3, 4, 5, 6, 7, -1}, nullptr},
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "complete");
    kit_headless::reset();
    kit_headless::record_frames(50);
    if (c.message) kit_headless::key(DIK_SPACE);
    int n = 0;
    for (int i = player_univ * 40; i < player_univ * 40 + 40; ++i)
      relay_set_entry(senshu_univ_table[i], d.kind, senshu_univ_table[i].grade != 0 && n < 9 ? c.stages[n++] : NOT_RUN);
    EXPECT_EQ(entry_validation(d), c.message == nullptr);
    if (c.message) {
      EXPECT_TRUE(kit_headless::saw_text(c.message));
      EXPECT_EQ(count_frames_with("選択されています"), 1);  // the first bad stage only
    } else {
      EXPECT_FALSE(kit_headless::saw_text("選択されています"));
    }
  }
}

}  // namespace
