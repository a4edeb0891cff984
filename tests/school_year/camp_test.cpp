// Summer camp: days by the camp facility, participants, the funds check and
// the extra growth the turn applies afterwards.
#include <cstring>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "school_year_fixture.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "season/turn.h"
#include "world/world.h"

namespace {

void camp_date() {
  roster_twenty_rows = 1;  // the list in two pages of 20, with the count of those chosen
  game_month = 8;
  game_day = 5;
  entry_screen_open = 0;
  std::memset(facility_table, 0, sizeof facility_table);
  for (univ_rec& t : univ_table) t.funds = 100000;
}

}  // namespace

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
