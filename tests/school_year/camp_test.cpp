// Summer camp: days by the camp facility, participants, the funds check and
// the extra growth the turn applies afterwards.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/runner_list.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "school_year_fixture.h"
#include "screens/roster.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "season/turn.h"
#include "race/entry_internal.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

void camp_date() {
  roster_twenty_rows = 1;  // the list in two pages of 20, with the count of those chosen
  roster_page = 0;
  roster_sort_key = 5;  // seniors first, as at a program start
  best_or_latest = 0;
  game_month = 8;
  game_day = 5;
  entry_screen_open = 0;
  std::memset(facility_table, 0, sizeof facility_table);
  for (univ_rec& t : univ_table) t.funds = 100000;
}

std::vector<int32_t> listed() { return std::vector<int32_t>(list_row_ids, list_row_ids + 40); }

}  // namespace

// The camp draws the roster list of the player's university: for every sort
// key, best or latest, all 40 rows or the second page of 20, the camp, the
// roster page and the relay entry list list the same runners in the same
// order, ties in id order.
TEST_F(SchoolYear, CampListIsTheRosterListInEveryOrder) {
  camp_date();
  player_univ = 0;
  // Equal keys: two 4th-years with the same times and traits as a third-year.
  for (int32_t id : {40, 80}) {
    senshu_univ_rec& r = senshu_univ_table[id];
    r = senshu_univ_table[0];
    r.grade = 4;
    r.univ_id = 0;
  }
  for (int latest = 0; latest <= 1; ++latest)
    for (int twenty = 0; twenty <= 1; ++twenty)
      for (int key = 0; key <= 20; ++key) {
        SCOPED_TRACE(testing::Message() << "key " << key << " latest " << latest << " twenty " << twenty);
        best_or_latest = latest;
        roster_twenty_rows = twenty;
        roster_page = twenty;
        roster_sort_key = key;
        std::vector<int32_t> expect;
        for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id)
          if (senshu_univ_table[id].univ_id == 0 && senshu_univ_table[id].grade >= 1) expect.push_back(id);
        std::stable_sort(expect.begin(), expect.end(), [key](int32_t a, int32_t b) {
          return roster_detail::univ_roster_key(a, key) < roster_detail::univ_roster_key(b, key);
        });
        ASSERT_EQ(expect.size(), 40u);
        summer_camp_roster_draw();
        EXPECT_EQ(listed(), expect);
        univ_roster_draw(0);
        EXPECT_EQ(listed(), expect);
        univ_entry_list_draw(relay_ekiden10);
        EXPECT_EQ(listed(), expect);
        EXPECT_EQ(roster_sort_key, key);
      }
}

// A sort head or best/latest chosen on the camp page is the roster page's
// choice as well, and back on the camp the roster's choice holds.
TEST_F(SchoolYear, CampAndRosterShareTheSortChoice) {
  camp_date();
  player_univ = 0;
  vacation_active = 0;
  roster_sort_key = 5;
  best_or_latest = 0;
  restart_script();
  kit_headless::wait_text("大学の夏合宿の日数を決めてください（0～30）");
  kit_headless::type("3\r");
  kit_headless::wait_text("0人選択済");
  kit_headless::click(860, 38);  // 粘り
  kit_headless::wait_pumps(30);
  kit_headless::click_text("直近表示");
  kit_headless::wait_pumps(30);
  kit_headless::click_text("MENU");
  idle();
  summer_camp();
  EXPECT_EQ(game_screen, SCREEN_MENU);
  EXPECT_EQ(roster_sort_key, 3);
  EXPECT_EQ(best_or_latest, 1);
  const kit_headless::Frame* camp = nullptr;
  for (const kit_headless::Frame& f : kit_headless::frames())
    if (f.has("0人選択済")) camp = &f;
  ASSERT_NE(camp, nullptr);
  EXPECT_TRUE(camp->has("直近ハーフ順"));
  EXPECT_TRUE(camp->has("参加"));
  EXPECT_FALSE(camp->has("戻る"));
  const std::vector<int32_t> camp_order = listed();
  univ_roster_draw(0);
  EXPECT_EQ(listed(), camp_order);
  // The first row of the camp page is the roster's first runner.
  bool first_row_named = false;
  for (const kit_headless::Text& t : camp->texts)
    first_row_named |= t.x == 70 && t.y == 50 && t.text.rfind(senshu_univ_table[camp_order[0]].name, 0) == 0;
  EXPECT_TRUE(first_row_named);

  // Chosen on the roster page (the trait head 登, key 11), kept by the camp.
  roster_sort_key = 11;
  restart_script();
  kit_headless::wait_text("0人選択済");
  kit_headless::click_text("MENU");
  idle();
  game_mode = MODE_PROCESS_TURN;
  summer_camp();
  univ_roster_draw(0);
  const std::vector<int32_t> roster_order = listed();
  summer_camp_roster_draw();
  EXPECT_EQ(listed(), roster_order);
  EXPECT_EQ(roster_sort_key, 11);
}

TEST_F(SchoolYear, ComputerCampsTheLongestWithEveryone) {
  camp_date();
  vacation_active = 1;
  facility_table[FACILITY_GASSHUKUJO].owned[3] = 1;
  senshu_univ_table[4].injured = 1;  // a runner of university 4
  const double before = senshu_univ_table[3].curve_a;
  const double untouched = senshu_univ_table[5].curve_a;
  senshu_univ_table[5].camp_flag = 0;
  summer_camp();
  EXPECT_EQ(entry_screen_open, 1);
  EXPECT_EQ(univ_table[3].camp_days, 40);
  EXPECT_EQ(univ_table[4].camp_days, 30);
  EXPECT_EQ(univ_table[0].camp_days, 30);  // the player's, on holiday
  for (const senshu_univ_rec& r : senshu_univ_table) ASSERT_EQ(r.camp_flag, 1);
  senshu_univ_table[5].camp_flag = 0;  // one runner stays home
  camp_growth();
  EXPECT_EQ(univ_table[3].funds, 100000 - 40 * 40);
  EXPECT_EQ(univ_table[4].funds, 100000 - 39 * 30);  // the injured one is neither trained nor paid for
  EXPECT_EQ(univ_table[5].funds, 100000 - 39 * 30);
  EXPECT_NE(senshu_univ_table[3].curve_a, before);
  EXPECT_EQ(senshu_univ_table[5].curve_a, untouched);
}

TEST_F(SchoolYear, PlayersCampWithinHisFunds) {
  camp_date();
  vacation_active = 0;
  univ_table[0].funds = 39 * 3;
  senshu_univ_table[0].injured = 1;  // first row of the player's list (a 4th-year)
  restart_script();
  kit_headless::wait_text("大学の夏合宿の日数を決めてください（0～30）");
  kit_headless::type("3\r");
  kit_headless::wait_text("0人選択済");
  kit_headless::click_text("全て参加");
  kit_headless::wait_text("40人選択済");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("怪我をしている選手は参加できません。");
  kit_headless::key(DIK_A);
  kit_headless::wait_text("40人選択済");
  kit_headless::click(10, 58);
  kit_headless::wait_text("39人選択済");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("39人が3日間の合宿に参加することでよろしいでしょうか？");
  kit_headless::click_text("はい(ENTER)");
  idle();
  game_mode = MODE_PROCESS_TURN;
  summer_camp();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN) << page_dump();
  EXPECT_EQ(univ_table[0].camp_days, 3);
  EXPECT_EQ(senshu_univ_table[0].camp_flag, 0);
  EXPECT_EQ(senshu_univ_table[40].camp_flag, 1);
  camp_growth();
  EXPECT_EQ(univ_table[0].funds, 0);  // exactly enough
}

TEST_F(SchoolYear, CampShortOfFundsAndLeavingKeepTheChoice) {
  camp_date();
  vacation_active = 0;
  univ_table[0].funds = 100;
  restart_script();
  kit_headless::wait_text("大学の夏合宿の日数を決めてください（0～30）");
  kit_headless::type("5\r");
  kit_headless::wait_text("0人選択済");
  kit_headless::click_text("全て参加");
  kit_headless::wait_text("40人選択済");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("資金残高不足です。");
  kit_headless::key(DIK_A);
  kit_headless::wait_text("40人選択済");
  kit_headless::click_text("MENU");
  idle();
  game_mode = MODE_PROCESS_TURN;
  summer_camp();
  EXPECT_TRUE(kit_headless::saw_text("資金残高100に対して40人×5日=200の費用になっています。"));
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_MENU);
  EXPECT_EQ(entry_screen_open, 1);
  // Back with 進む: the days and flags are as they were, the question is not asked again.
  restart_script();
  kit_headless::wait_text("40人選択済");
  kit_headless::click_text("全て不参加");
  kit_headless::wait_text("0人選択済");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("0人が5日間の合宿に参加することでよろしいでしょうか？");
  kit_headless::key(DIK_RETURN);
  idle();
  game_mode = MODE_PROCESS_TURN;
  summer_camp();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_FALSE(kit_headless::saw_text("大学の夏合宿の日数を決めてください（0～30）"));
  EXPECT_EQ(univ_table[0].camp_days, 5);
}
