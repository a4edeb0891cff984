// The stage-entry page (E) and the passing-order page (R) of the relay views.
#include <cstring>
#include <string>

#include "kit/keys.h"
#include "kit/kit.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

class RelayPages : public RaceViewTest {
 protected:
  static bool has(const char* cp932) { return find(cp932) != nullptr; }
  static bool has_at(const char* cp932, int x, int y) {
    for (const Text& t : page().texts)
      if (t.text == cp932 && t.x == x && t.y == y) return true;
    return false;
  }
  // Opens a page over the script, then closes it with its key.
  static void run_page(void (*page)(), std::initializer_list<int> keys, int close_key) {
    reset();
    game_mode = 0;
    for (int k : keys) key(k);
    key(close_key);
    page();
  }
};

TEST_F(RelayPages, EntryPage) {
  make_course(8, 3);
  enter_team(4, 20.0, 0);
  enter_team(6, 20.0, 1);
  enter_team(8, 20.0, 2);
  senshu_univ_table[8 * SENSHU_PER_UNIV + 0].best_5000 = 800;  // fastest; 4 and 6 level at 840
  kukan_entry_stage = 0;
  kukan_entry_sort = 1;
  kukan_entry_draw(source());
  EXPECT_TRUE(has("1区(0.3km)区間エントリー"));
  const char* want[] = {"選手8_0(1)", "選手4_0(1)", "選手6_0(1)"};
  for (int i = 0; i < 3; ++i) {
    const Text* t = find(want[i]);
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->y, 150 + 25 * i);
  }
  // the bests stand in their columns; the half marathon nobody has run leaves its cell empty
  EXPECT_TRUE(has_at("13分20秒", 260, 150));
  EXPECT_TRUE(has_at("14分00秒", 260, 175));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(has_at("29分00秒", 360, 150 + 25 * i)) << i;
    for (const Text& t : page().texts) EXPECT_FALSE(t.x == 460 && t.y == 150 + 25 * i) << t.utf8();
  }
  EXPECT_FALSE(has("999分00秒"));
  const Text* fatigue = find(" 12");  // started with 12; 37 stored
  ASSERT_NE(fatigue, nullptr);
  EXPECT_EQ(fatigue->x, 820);
  // the headings over the last columns come with the entrants, or always on a replay's page
  relay_view_source nobody = source();
  nobody.runner_count = 0;
  kukan_entry_draw(nobody);
  EXPECT_FALSE(has("突破"));
  nobody.entry_headings_always = 1;
  kukan_entry_draw(nobody);
  EXPECT_TRUE(has("突破"));
  // the arrows wrap round the eight stages
  run_page(ekiden11_kukan_entry_view, {DIK_LEFT}, DIK_E);
  EXPECT_EQ(kukan_entry_stage, 7);
  EXPECT_TRUE(saw_text("8区(0.3km)区間エントリー"));
  run_page(ekiden11_kukan_entry_view, {DIK_RIGHT}, DIK_E);
  EXPECT_EQ(kukan_entry_stage, 0);
  // a stage beyond the course opens the first
  kukan_entry_stage = 9;
  run_page(ekiden11_kukan_entry_view, {}, DIK_E);
  EXPECT_EQ(kukan_entry_stage, 0);
  // a click on a heading sorts
  reset();
  click(170, 130);
  key(DIK_E);
  ekiden11_kukan_entry_view();
  EXPECT_EQ(kukan_entry_sort, 0);
}

class PassingOrder : public RelayPages {
 protected:
  void SetUp() override {
    RelayPages::SetUp();
    make_course(4, 30);
    enter_team(4, 10.0, 1);  // the rearmost
    enter_team(8, 8.0, 0);
  }
  void at(double t, int stage) {
    replay_time = t;
    relay_view_state(source(), t, view_3d == 1);
    passing_order_stage = stage;
    passing_order_draw(source());
  }
};

TEST_F(PassingOrder, Cases) {
  // the rearmost 2.37 km into stage 3
  at(837.0, 2);
  EXPECT_TRUE(has("3区(3.0km) 2.3km地点(最後尾通過の地点)　チーム通過順位・個人区間順位"));
  EXPECT_TRUE(has(" 3分04秒"));  // 23 rows of 8 s
  EXPECT_TRUE(has(" 3分50秒"));
  EXPECT_TRUE(has(" 0時間11分04秒"));  // 60 + 23 rows of 8 s
  EXPECT_TRUE(has(" 0時間13分50秒"));
  // the same moment, stage 2: its end as the race stored it
  at(837.0, 1);
  EXPECT_TRUE(has("2区(3.0km)終了時点　チーム通過順位・個人区間順位"));
  const Text* first = find("選手8_1(2)");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->y, 148 + 2);
  EXPECT_TRUE(has(" 4分00秒"));
  // stage 4 not entered yet: the notice under the headings of both lists, no rows
  at(837.0, 3);
  EXPECT_TRUE(has("4区(3.0km)終了時点　チーム通過順位・個人区間順位"));
  EXPECT_TRUE(has_at("まだ最後尾がたどり着いていない区間です", 2, 150));
  const struct {
    const char* text;
    int x;
  } headings[] = {{"大学名", 50}, {"走破タイム", 160}, {"氏名(学年)", 550}, {"所属大学", 700}, {"走破タイム", 810}};
  for (const auto& h : headings) EXPECT_TRUE(has_at(h.text, h.x, 125)) << h.x;
  EXPECT_FALSE(has(" 1位"));
  // within the first 100 m of stage 3: every time 0, runners by id
  at(605.0, 2);
  EXPECT_EQ(find("選手4_2(3)")->y, 150);
  EXPECT_EQ(find("選手8_2(3)")->y, 175);
  EXPECT_TRUE(has(" 0分00秒"));
  // after the finish, the last stage is the final order
  at(5000.0, 3);
  EXPECT_TRUE(has("4区(3.0km)終了時点　チーム通過順位・個人区間順位"));
  EXPECT_EQ(find("大学08")->y, 150);
  EXPECT_TRUE(has(" 0時間16分00秒"));
  // on the course strip with one team finished (大学08 at 960 s): the rearmost is the one still running
  view_3d = 0;
  at(1000.0, 3);
  EXPECT_TRUE(has("4区(3.0km) 1.0km地点(最後尾通過の地点)　チーム通過順位・個人区間順位")) << page_texts();
  // every team finished on the course strip
  at(5000.0, 3);
  EXPECT_TRUE(has("4区(3.0km)終了時点　チーム通過順位・個人区間順位"));
  EXPECT_TRUE(has(" 0時間20分00秒"));
}

TEST_F(PassingOrder, RecordsWhenTheyExist) {
  std::memset(&hikakukiroku, 0, sizeof hikakukiroku);
  game_year = 2;
  at(837.0, 2);
  EXPECT_FALSE(has("大会記録"));
  hikakukiroku.meet_record_year = 1;
  std::strcpy(hikakukiroku.meet_record_univ, "記録大");
  for (int k = 0; k < 4; ++k)
    for (int r = 0; r < 30; ++r) hikakukiroku.meet_record_rows[k][r] = 7.0;
  at(837.0, 2);
  EXPECT_TRUE(has("大会記録 記録大(1年に記録)"));
  EXPECT_TRUE(has(" 0時間14分00秒"));  // 120 rows of 7 s
  EXPECT_TRUE(has(" 0時間09分41秒"));  // 83 rows
  EXPECT_FALSE(has("区間記録"));
  at(837.0, 3);  // a stage ahead of the rearmost shows no record lines
  EXPECT_FALSE(has("大会記録"));
  game_year = 1;
  at(837.0, 2);
  EXPECT_FALSE(has("大会記録"));
}

TEST_F(PassingOrder, ArrowsWrap) {
  passing_order_stage = 0;
  relay_view_state(source(), 100.0, true);
  run_page(ekiden11_passing_order_view, {DIK_LEFT}, DIK_R);
  EXPECT_EQ(passing_order_stage, 3);
  run_page(ekiden11_passing_order_view, {DIK_RIGHT}, DIK_R);
  EXPECT_EQ(passing_order_stage, 0);
}

}  // namespace
