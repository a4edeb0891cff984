// Year-end finances: support by New-Year place, the triple crown, donations,
// upkeep and salary, renewal and rescue, the clamps; the finance screen's
// purchases and give-ups.
#include <cstring>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "new_game/new_game.h"
#include "school_year_fixture.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "world/world.h"

namespace {

// Every university without facilities, salary or allowances, not having run.
void plain_books() {
  std::memset(facility_table, 0, sizeof facility_table);
  for (univ_rec& t : univ_table) {
    t.funds = 500;
    t.coach_salary = 0;
    t.rijikai_left = t.obkai_left = 0;
    t.rijikai_yearly = 1000;
    t.obkai_yearly = 600;
    for (race_place_history_entry& h : t.race_place_history)
      for (int k = 0; k < HISTORY_EDITIONS; ++k) h.place[k] = -1;
    for (ekiden_totals_entry& e : t.ekiden_totals) e = {0, 0, 98};
  }
  game_year = 5;
  game_month = 1;
  game_day = 15;
}

}  // namespace

TEST_F(SchoolYear, SupportByNewYearPlace) {
  plain_books();
  vacation_active = 1;
  struct row {
    int place;
    int64_t support;
  } rows[] = {{0, 2000 + 6000}, {1, 1000 + 1800}, {2, 1000 + 1800}, {3, 1000 + 1200}, {4, 1000 + 1200},
              {5, 1000 + 900},  {9, 1000 + 900},  {10, 1000 + 600}, {19, 1000 + 600}, {-1, 200 + 200}};
  int u = 1;
  for (const row& r : rows) univ_table[u++].race_place_history[URACE_EKIDEN01].place[0] = r.place;
  year_end_finances();
  u = 1;
  for (const row& r : rows) {
    EXPECT_EQ(univ_table[u].funds, 500 + r.support) << "place " << r.place;
    EXPECT_EQ(univ_table[u].rijikai_left, 1000);
    EXPECT_EQ(univ_table[u].obkai_left, 600);
    ++u;
  }
}

TEST_F(SchoolYear, TripleCrownsAndDonations) {
  plain_books();
  vacation_active = 1;
  // University 3: three straight seasons of all three, then a lost one.
  for (int k = 0; k < 4; ++k)
    for (int race : {URACE_EKIDEN01, URACE_EKIDEN10, URACE_EKIDEN11})
      univ_table[3].race_place_history[race].place[k] = k < 3 ? 0 : (race == URACE_EKIDEN10 ? 1 : 0);
  univ_table[3].ekiden_totals[URACE_EKIDEN01] = {5, 9, 0};
  univ_table[3].ekiden_totals[URACE_EKIDEN10] = {5, 9, 0};
  univ_table[3].ekiden_totals[URACE_EKIDEN11] = {5, 9, 0};
  EXPECT_EQ(triple_crown_count(3), 3);
  // The player's university: first New-Year appearance and first win.
  univ_table[0].race_place_history[URACE_EKIDEN01].place[0] = 0;
  univ_table[0].ekiden_totals[URACE_EKIDEN01] = {1, 1, 0};
  // University 4: first November appearance (12th).
  univ_table[4].race_place_history[URACE_EKIDEN11].place[0] = 11;
  univ_table[4].ekiden_totals[URACE_EKIDEN11] = {0, 1, 11};
  year_end_finances();
  EXPECT_EQ(univ_table[3].funds, 500 + 8000 + 300000);
  EXPECT_TRUE(kit_headless::saw_text("3年連続三冠でさらにビッグなスポンサーが付いてビッグなボーナスが入りました！！"));
  EXPECT_EQ(univ_table[0].funds, 500 + 8000 + 20000);
  EXPECT_TRUE(kit_headless::saw_text("東西00が正月駅伝初出場でOBも地域もそりゃ大騒ぎさ！！"));
  EXPECT_TRUE(kit_headless::saw_text("東西00が正月駅伝初優勝でOBも地域もそりゃ大騒ぎさ！！"));
  EXPECT_EQ(univ_table[4].funds, 500 + 400 + 3000);
}

TEST_F(SchoolYear, UpkeepSalaryRenewalRescueAndClamps) {
  plain_books();
  new_game_facilities();  // the table rows and a draw of facilities for everyone
  for (int u = 0; u < UNIV_COUNT; ++u) {
    for (facility_kind& f : facility_table) f.owned[u] = 0;
    univ_rec& t = univ_table[u];
    t.funds = 500;
    t.rijikai_left = t.obkai_left = 0;
    t.rijikai_yearly = t.obkai_yearly = 0;
    t.coach_salary = 0;
  }
  // University 2 owns an expired cross-country course and pays it again.
  facility_table[FACILITY_CROSSCOUNTRY_COURSE].owned[2] = 1;
  facility_table[FACILITY_CROSSCOUNTRY_COURSE].bought_year[2] = game_year - 20;
  univ_table[2].funds = 20000;
  // University 6 is deep in debt: its allowances first, then the rescue.
  univ_table[6].funds = -150000;
  univ_table[6].rijikai_left = univ_table[6].obkai_left = 10000;
  // University 7 is in debt, but its allowances cover it.
  univ_table[7].funds = -90000;
  univ_table[7].rijikai_left = univ_table[7].obkai_left = 50000;
  // University 8 is near the ceiling.
  univ_table[8].funds = 1999999000;
  univ_table[8].rijikai_yearly = 100000;
  // The player pays his salary and loses his own expired course.
  univ_table[0].coach_salary = 700;
  game_flags[GF_LIFETIME_INCOME] = 2146483000;
  facility_table[FACILITY_CROSSCOUNTRY_COURSE].owned[0] = 1;
  facility_table[FACILITY_CROSSCOUNTRY_COURSE].bought_year[0] = game_year - 20;
  vacation_active = 0;
  restart_script();
  kit_headless::wait_text("パーティーを頻繁に開き、キックバックしたお金で補填したようです。");
  kit_headless::key(DIK_A);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("長距離部門期末処理");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("年収変更");
  kit_headless::click_text("進む(ENTER)＞＞");
  idle();
  year_end_finances();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN) << page_dump();
  EXPECT_EQ(univ_table[2].funds, 20000 - 1000 - 15000);
  EXPECT_EQ(facility_table[FACILITY_CROSSCOUNTRY_COURSE].owned[2], 1);
  EXPECT_EQ(facility_table[FACILITY_CROSSCOUNTRY_COURSE].bought_year[2], game_year);
  EXPECT_EQ(univ_table[6].funds, 10000);
  EXPECT_EQ(univ_table[6].rijikai_left, 0);
  EXPECT_EQ(univ_table[7].funds, 10000);
  EXPECT_EQ(univ_table[7].obkai_left, 0);
  EXPECT_EQ(univ_table[8].funds, 2000000000);
  EXPECT_EQ(univ_table[0].funds, 500 - 1000 - 700);
  EXPECT_EQ(game_flags[GF_LIFETIME_INCOME], 2146483647);
  EXPECT_EQ(facility_table[FACILITY_CROSSCOUNTRY_COURSE].owned[0], 0);
  EXPECT_TRUE(kit_headless::saw_text("東西06は長距離部門の財政状況があまりにひどいので、"));
  EXPECT_TRUE(kit_headless::saw_text("-1000"));
  EXPECT_TRUE(kit_headless::saw_text("-700"));
}

TEST_F(SchoolYear, FinanceScreenBuysAndGivesUp) {
  plain_books();
  new_game_facilities();
  for (facility_kind& f : facility_table) f.owned[0] = 0;
  facility_table[1].owned[0] = 1;  // まあまあな木造の寮
  facility_table[1].bought_year[0] = game_year;
  facility_table[FACILITY_SCOUT].owned[0] = 1;
  facility_table[FACILITY_SCOUT].bought_year[0] = game_year;
  univ_table[0].funds = 12000;
  univ_table[0].coach_salary = 700;
  univ_table[0].rijikai_left = 500;
  game_flags[GF_RIJIKAI_ONEDARI_TOTAL] = 1000;
  restart_script();
  kit_headless::wait_text("年収変更");
  // The RC dormitory: 10000 of 12000; the old dormitory goes without refund.
  kit_headless::click_text("頑丈なRC造の寮(価格10000 年維持費450)");
  kit_headless::wait_text("購入する");
  kit_headless::click_text("購入する");
  // The cross-country course is too dear now.
  kit_headless::wait_text("年収変更");
  kit_headless::click_text("クロスカントリーコース(価格15000 年維持費1000)");
  kit_headless::wait_text("購入する");
  kit_headless::click_text("購入する");
  kit_headless::wait_text("資金残高2000に対して15000必要です。");
  kit_headless::key(DIK_A);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_RETURN);
  // Giving up the scout (row 9, "手放す" at y 370).
  kit_headless::wait_text("年収変更");
  kit_headless::click(720, 378);
  kit_headless::wait_text("全く資金は戻ってきませんが、それでもよいですか？");
  kit_headless::click(420, 608);
  // The salary, then begging the board within its allowance.
  kit_headless::wait_text("年収変更");
  kit_headless::click_text("年収変更");
  kit_headless::wait_text("現在の年収は700万円ですが");
  kit_headless::type("300\r");
  kit_headless::wait_text("年収変更");
  kit_headless::click_text("理事会におねだりをする");
  kit_headless::wait_text("いくらおねだりしますか？。（1～500）（ESCキーでキャンセル）");
  kit_headless::type("200\r");
  kit_headless::wait_text("年収変更");
  kit_headless::key(DIK_RETURN);
  idle();
  finance_screen_draw();
  // Straight into the loop as the year end opens it.
  vacation_active = 0;
  game_mode = MODE_PROCESS_TURN;
  finance_screen();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN) << page_dump();
  EXPECT_EQ(univ_table[0].funds, 2000 + 200);
  EXPECT_EQ(univ_table[0].rijikai_left, 300);
  EXPECT_EQ(game_flags[GF_RIJIKAI_ONEDARI_TOTAL], 1200);
  EXPECT_EQ(univ_table[0].coach_salary, 300);
  EXPECT_EQ(facility_table[2].owned[0], 1);
  EXPECT_EQ(facility_table[2].bought_year[0], game_year);
  EXPECT_EQ(facility_table[1].owned[0], 0);
  EXPECT_EQ(facility_table[FACILITY_CROSSCOUNTRY_COURSE].owned[0], 0);
  EXPECT_EQ(facility_table[FACILITY_SCOUT].owned[0], 0);
  EXPECT_EQ(facility_table[FACILITY_SCOUT].bought_year[0], game_year);
}
