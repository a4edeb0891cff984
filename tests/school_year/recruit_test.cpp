// Recruiting: the chance table, the list orders, a scripted university event
// (a negotiation lost and one won, the give-up of an offer, paging with wrap)
// and a scripted high-school swap.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "frame/school_search.h"
#include "frame/settings.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "school_year_fixture.h"
#include "season/runner_creation.h"
#include "season/school_year.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// Scripts a negotiation with the runner on the first row: his chance shown,
// 交渉する, the outcome, then its message left by a key and Enter.
void script_negotiation(const char* chance, const char* outcome) {
  kit_headless::click(780, 158);
  kit_headless::wait_text(chance);
  kit_headless::click_text("交渉する");
  kit_headless::wait_text(outcome);
  kit_headless::key(DIK_A);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_RETURN);
}

int univ_first_years(int u) {
  int n = 0;
  for (const senshu_univ_rec& r : senshu_univ_table) n += r.grade == 1 && r.univ_id == u;
  return n;
}

// A graduate (grade 3) with the given allotment, the lowest id found.
int graduate_allotted_to(int u) {
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 3 && senshu_koukou_table[h].allotted_univ == u) return h;
  return -1;
}

}  // namespace

TEST_F(SchoolYear, RecruitChanceTable) {
  kakutoku_max = 25;
  player_univ = 0;
  player_koukou = 0;
  const int h = 100;
  senshu_koukou_rec& r = senshu_koukou_table[h];
  struct row {
    int64_t own, theirs;
    int allotted, friendship;
    int percent;
  } rows[] = {
      {1000, 0, -1, 0, 100},           // nobody drew him: certain, no cap
      {0, 0, -1, 0, 100},              // even with no fame of one's own
      {1000, 1000, 5, 0, 9},           // 1000 / 11000
      {1000, 100, 5, 0, 25},           // 50 % capped at 25
      {1000, 100, 5, 30, 55},          // friendship on top of the cap
      {1000, 100, 5, 90, 100},
      {1, 2147480000, 5, 0, 0},        // shown as "1％未"
      {0, 0, 5, 0, 0},                 // a zero total: 0 %, never won
      {2147480000, 2147480000, 5, 0, 9},  // 64-bit sums
  };
  for (const row& c : rows) {
    recruit_univ_meisei[0] = static_cast<int32_t>(c.own);
    recruit_univ_meisei[5] = static_cast<int32_t>(c.theirs);
    r.allotted_univ = c.allotted;
    r.friendship = c.friendship;
    const recruit_chance ch = univ_recruit_chance(h, false);
    EXPECT_EQ(ch.percent(), c.percent) << c.own << " " << c.theirs << " " << c.friendship;
    if (c.percent == 100) {
      EXPECT_TRUE(ch.draw());
    }
    if (c.own == 0 && c.allotted != -1) {
      EXPECT_FALSE(ch.draw());
    }
  }
  // In the list a runner drawn for the player's own university shows 100 %.
  recruit_univ_meisei[0] = 10;
  r.allotted_univ = 0;
  r.friendship = 0;
  EXPECT_EQ(univ_recruit_chance(h, true).percent(), 100);
  // High school: the school's fame alone, no friendship.
  recruit_koukou_meisei[0] = 500;
  recruit_koukou_meisei[7] = 50;
  r.koukou_id = 7;
  r.friendship = 90;
  EXPECT_EQ(koukou_recruit_chance(h, false).percent(), 25);
  recruit_koukou_meisei[7] = 500;
  EXPECT_EQ(koukou_recruit_chance(h, false).percent(), 9);
  r.koukou_id = 0;
  EXPECT_EQ(koukou_recruit_chance(h, true).percent(), 100);

  // Every negotiation takes exactly one draw, a certain or a hopeless one too.
  const recruit_chance draws[] = {{5, 0, true}, {0, 0, true}, {0, 0, false}, {1, 0, false}, {3, 97, false}};
  for (const recruit_chance& ch : draws) {
    rand_seed(7);
    ch.draw();
    const int next = rand_upto(1000000);
    rand_seed(7);
    rand_upto(99);
    EXPECT_EQ(rand_upto(1000000), next) << ch.own << " " << ch.other << " " << ch.certain;
  }
}

TEST_F(SchoolYear, RecruitListOrders) {
  auto ids = [](int n) { return std::vector<int>(koukou_sort_ids, koukou_sort_ids + n); };
  // 5000 m best ascending, ties in id order; graduates only.
  recruit_sort_key = 0;
  univ_recruit_build_list();
  for (int k = 1; k < RECRUIT_LIST_COUNT; ++k) {
    const senshu_koukou_rec &a = senshu_koukou_table[koukou_sort_ids[k - 1]], &b = senshu_koukou_table[koukou_sort_ids[k]];
    ASSERT_EQ(b.grade, 3);
    ASSERT_TRUE(a.best_5000 < b.best_5000 || (a.best_5000 == b.best_5000 && koukou_sort_ids[k - 1] < koukou_sort_ids[k]));
  }
  // A trait order is descending.
  recruit_sort_key = 3;
  univ_recruit_build_list();
  for (int k = 1; k < RECRUIT_LIST_COUNT; ++k)
    ASSERT_GE(senshu_koukou_table[koukou_sort_ids[k - 1]].uphill, senshu_koukou_table[koukou_sort_ids[k]].uphill);
  // The school search puts that school's graduates first, everyone after them in id order.
  std::strcpy(search_text, "南北0123");
  recruit_sort_key = 102;
  univ_recruit_build_list();
  std::vector<int> first = ids(5);
  for (int h : first) EXPECT_EQ(senshu_koukou_table[h].koukou_id, 123);
  EXPECT_EQ(koukou_sort_ids[5], 0);  // the lowest-id graduate of another school
  // The search matches whole characters: "A" is the second byte of "ア" and
  // finds nothing in "アイ", while "イ" finds that school.
  char kept[NAME_LEN];
  std::memcpy(kept, koukou_table[123].name, NAME_LEN);
  std::strcpy(koukou_table[123].name, "アイ");
  for (const char* text : {"A", "イ"}) {
    std::strcpy(search_text, text);
    univ_recruit_build_list();
    EXPECT_EQ(senshu_koukou_table[koukou_sort_ids[0]].koukou_id == 123, text[0] != 'A') << text;
  }
  std::memcpy(koukou_table[123].name, kept, NAME_LEN);
  // The high-school list holds the first-years.
  recruit_sort_key = -1;
  koukou_recruit_build_list();
  EXPECT_EQ(senshu_koukou_table[koukou_sort_ids[0]].grade, 1);
  for (int k = 1; k < RECRUIT_LIST_COUNT; ++k)
    ASSERT_LE(senshu_koukou_table[koukou_sort_ids[k - 1]].best_1500, senshu_koukou_table[koukou_sort_ids[k]].best_1500);
}

// Every order of both lists against its key, built independently: ascending,
// ties and the runners a filter leaves out in id order.
TEST_F(SchoolYear, RecruitOrderKeys) {
  player_univ = 39;
  player_koukou = 7;
  turnover_univ_entrants();
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) senshu_koukou_table[h].friendship = h % 101;
  using key_of = double (*)(int);
  auto& t = senshu_koukou_table;
  struct order {
    bool univ_side;
    int key;
    key_of value;
  } orders[] = {
      {true, -2, [](int h) { return senshu_koukou_table[h].best_10000; }},
      {true, 1, [](int h) { return raw_curve_time(senshu_koukou_table[h], 1500.0); }},
      {true, 2, [](int h) { return raw_curve_time(senshu_koukou_table[h], 42195.0); }},
      {true, 12, [](int h) { return -static_cast<double>(senshu_koukou_table[h].recovery); }},
      {true, 101, [](int h) { return static_cast<double>(senshu_koukou_table[h].koukou_id); }},
      {true, 104, [](int h) { return senshu_koukou_table[h].koukou_id == 7 ? 7.0 : 360001.0; }},
      {true, 201,
       [](int h) {
         const int u = senshu_koukou_table[h].allotted_univ;
         return u != -1 ? static_cast<double>(u) : 360001.0;
       }},
      {true, 202, [](int h) { return senshu_koukou_table[h].allotted_univ == 39 ? 39.0 : 360001.0; }},
      {true, 301, [](int h) { return -static_cast<double>(senshu_koukou_table[h].friendship); }},
      {false, 1, [](int h) { return koukou_model_time(h, 1500.0); }},
      {false, 2, [](int h) { return koukou_model_time(h, 10000.0); }},
      {false, 104, [](int h) { return senshu_koukou_table[h].koukou_id == 7 ? 7.0 : 360001.0; }},
  };
  for (const order& o : orders) {
    std::vector<int> expect;
    for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
      if (t[h].grade == (o.univ_side ? 3 : 1)) expect.push_back(h);
    std::stable_sort(expect.begin(), expect.end(), [&o](int a, int b) { return o.value(a) < o.value(b); });
    recruit_sort_key = o.key;
    if (o.univ_side)
      univ_recruit_build_list();
    else
      koukou_recruit_build_list();
    EXPECT_EQ(std::vector<int>(koukou_sort_ids, koukou_sort_ids + RECRUIT_LIST_COUNT), expect)
        << (o.univ_side ? "university list, key " : "high-school list, key ") << o.key;
  }
}

TEST_F(SchoolYear, UniversityRecruitingWinAndLoss) {
  player_univ = 39;
  turnover_univ_entrants();
  // The player has no fame: a runner drawn elsewhere is out of reach; one
  // nobody drew is certain.
  for (int u = 0; u < UNIV_COUNT; ++u) recruit_univ_meisei[u] = 1000;
  recruit_univ_meisei[39] = 0;
  for (senshu_koukou_rec& r : senshu_koukou_table) r.friendship = 0;
  univ_table[39].funds = 100;
  recruit_sort_key = 201;  // by university: drawn ones first, the undrawn on the last page
  recruit_page = 0;
  const int lost = graduate_allotted_to(0);
  ASSERT_GE(lost, 0);
  // The first row of the last page: an undrawn graduate (they come last, in id order).
  univ_recruit_build_list();
  const int won = koukou_sort_ids[8700];
  ASSERT_EQ(senshu_koukou_table[won].allotted_univ, -1);
  std::vector<int> offers_before;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 3 && senshu_koukou_table[h].allotted_univ == 39) offers_before.push_back(h);
  ASSERT_EQ(offers_before.size(), 10u);
  const int given_up = offers_before[0];  // id order (the 201 key keeps it on the offers page)
  const int slot = senshu_koukou_table[given_up].allotted_slot;

  restart_script();
  kit_headless::wait_text(" 1頁目/436頁");
  // Row 0: the lowest-id graduate drawn for university 0 shows "1％未".
  script_negotiation("交渉成功確率　1％未満", "残念ながら交渉は成功しませんでした。(Hit Enter Key)");
  // Up from the first page wraps to the last.
  kit_headless::wait_text("あと2回交渉できます。");
  kit_headless::key(DIK_UP);
  kit_headless::wait_text("436頁目/436頁");
  script_negotiation("交渉成功確率　100％", "おめでとうございます！！交渉成功です！！(Hit Enter Key)");
  kit_headless::wait_text("内定を取り消す選手を1人決定してください");
  kit_headless::click(780, 158);
  kit_headless::wait_text("取消ししようとしている人物は");
  kit_headless::click_text("取消しする");
  // Down from the last page wraps to the first; then the end asks once more.
  kit_headless::wait_text("あと1回交渉できます。");
  kit_headless::key(DIK_DOWN);
  kit_headless::wait_text(" 1頁目/436頁");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？");
  kit_headless::click_text("はい(ENTER)");
  idle();
  game_mode = MODE_PROCESS_TURN;
  ASSERT_TRUE(univ_recruit_event()) << page_dump();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);

  EXPECT_TRUE(kit_headless::saw_text("1％未"));
  EXPECT_EQ(recruit_talks_used, 2);
  EXPECT_EQ(recruit_talk_count[lost], 1);
  EXPECT_EQ(senshu_koukou_table[lost].allotted_univ, 0);
  EXPECT_EQ(univ_table[39].funds, 90);
  EXPECT_EQ(recruit_won[won], 1);
  EXPECT_EQ(senshu_koukou_table[won].allotted_univ, 39);
  EXPECT_EQ(senshu_koukou_table[won].allotted_slot, slot);
  EXPECT_EQ(senshu_univ_koukou_era_table[slot].self_id, won);
  EXPECT_STREQ(senshu_univ_table[slot].name, senshu_koukou_table[won].name);
  EXPECT_EQ(senshu_koukou_table[given_up].allotted_univ, -1);
  EXPECT_EQ(senshu_koukou_table[given_up].allotted_slot, -1);
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(univ_first_years(u), 10) << u;
}

TEST_F(SchoolYear, WinningAnotherUniversitysEntrantGivesItTheFastestFreeGraduate) {
  player_univ = 39;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) senshu_koukou_table[h].best_5000 = 800.0 + (h * 7919 % 26115) * 0.01;
  turnover_univ_entrants();
  const int w = graduate_allotted_to(4);
  const int q = senshu_koukou_table[w].allotted_slot;
  int c = graduate_allotted_to(39);
  const int p = senshu_koukou_table[c].allotted_slot;
  // The fastest graduate nobody took, before the exchange frees c.
  int fastest = -1;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
    const senshu_koukou_rec& r = senshu_koukou_table[h];
    if (r.grade == 3 && r.allotted_univ == -1 && (fastest < 0 || r.best_5000 < senshu_koukou_table[fastest].best_5000))
      fastest = h;
  }
  // c is faster than every free graduate, so university 4 gets him back.
  ASSERT_LT(senshu_koukou_table[c].best_5000, senshu_koukou_table[fastest].best_5000);
  univ_recruit_exchange(c, w);
  EXPECT_EQ(senshu_koukou_table[w].allotted_univ, 39);
  EXPECT_EQ(senshu_koukou_table[w].allotted_slot, p);
  EXPECT_EQ(senshu_univ_koukou_era_table[p].self_id, w);
  EXPECT_EQ(senshu_koukou_table[c].allotted_univ, 4);
  EXPECT_EQ(senshu_koukou_table[c].allotted_slot, q);
  EXPECT_EQ(senshu_univ_koukou_era_table[q].self_id, c);
  EXPECT_EQ(senshu_univ_table[q].univ_id, 4);
  EXPECT_EQ(univ_first_years(4), 10);
  EXPECT_EQ(univ_first_years(39), 10);
}

TEST_F(SchoolYear, NoMoneyNoNegotiation) {
  player_univ = 39;
  turnover_univ_entrants();
  univ_table[39].funds = 4;
  recruit_univ_meisei[39] = 1000;
  recruit_sort_key = 201;
  recruit_page = 0;
  restart_script();
  kit_headless::wait_text(" 1頁目/436頁");
  kit_headless::click(780, 158);
  kit_headless::wait_text("資金不足です(Hit Enter Key)");
  kit_headless::key(DIK_A);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text(" 1頁目/436頁");
  kit_headless::key(DIK_RETURN);  // nothing to spend: no confirmation
  idle();
  game_mode = MODE_PROCESS_TURN;
  EXPECT_TRUE(univ_recruit_event());
  EXPECT_FALSE(kit_headless::saw_text("まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？"));
  EXPECT_EQ(univ_table[39].funds, 4);
}

TEST_F(SchoolYear, HighSchoolRecruitingSwapKeepsFivePerSchool) {
  // New first-years as the turnover makes them.
  turnover_koukou_entrants();
  recruit_sort_key = -1;
  recruit_page = 0;
  koukou_recruit_build_list();
  const int w = koukou_sort_ids[0];
  const int from = senshu_koukou_table[w].koukou_id;
  player_koukou = (from + 1) % KOUKOU_COUNT;
  recruit_koukou_meisei[from] = 0;  // a school without fame and no cap: certain
  kakutoku_max = 100;
  std::vector<int> own;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 1 && senshu_koukou_table[h].koukou_id == player_koukou) own.push_back(h);
  ASSERT_EQ(own.size(), 5u);
  // The give-up page lists them by 1500 m best.
  std::stable_sort(own.begin(), own.end(),
                   [](int a, int b) { return senshu_koukou_table[a].best_1500 < senshu_koukou_table[b].best_1500; });

  restart_script();
  kit_headless::wait_text("あと5回交渉できます。");
  script_negotiation("交渉成功確率　100％", "おめでとうございます！！交渉成功です！！(Hit Enter Key)");
  kit_headless::wait_text("5人までしか獲得できません。");
  kit_headless::click(780, 158);
  kit_headless::wait_text("取消ししようとしている人物は");
  kit_headless::click_text("取消しする");
  kit_headless::wait_text("あと4回交渉できます。");
  kit_headless::click_text("進む(ENTER)＞＞");
  kit_headless::wait_text("まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？");
  kit_headless::key(DIK_RETURN);
  idle();
  game_mode = MODE_PROCESS_TURN;
  ASSERT_TRUE(koukou_recruit_event()) << page_dump();
  EXPECT_EQ(senshu_koukou_table[w].koukou_id, player_koukou);
  EXPECT_EQ(senshu_koukou_table[own[0]].koukou_id, from);
  char message[160];
  EXPECT_TRUE(koukou_entrant_allot_check(message, sizeof message)) << message;
  kakutoku_max = 25;
}

TEST_F(SchoolYear, RecruitingCards) {
  player_univ = 39;
  turnover_univ_entrants();
  recruit_sort_key = 104;  // the player's own school first
  recruit_page = 0;
  player_koukou = 7;
  game_flags[GF_EASY_START] = 0;
  univ_recruit_build_list();
  const int own = koukou_sort_ids[0];
  ASSERT_EQ(senshu_koukou_table[own].koukou_id, 7);
  senshu_koukou_table[own].train_together_growth = 4;
  restart_script();
  kit_headless::wait_text(" 1頁目/436頁");
  kit_headless::click(10, 158);  // his name: the runner card
  kit_headless::wait_text("※スピードとスタミナのランクは大学基準で表示しています。");
  kit_headless::click(20, 38);   // 戻る
  kit_headless::wait_text(" 1頁目/436頁");
  kit_headless::click(120, 158);  // his school: the school card
  kit_headless::wait_text("名声順位・TOP7順位再計算");
  kit_headless::click(20, 38);
  kit_headless::wait_text(" 1頁目/436頁");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？");
  kit_headless::key(DIK_RETURN);
  idle();
  game_mode = MODE_PROCESS_TURN;
  ASSERT_TRUE(univ_recruit_event()) << page_dump();
  EXPECT_TRUE(kit_headless::saw_text("一緒に練習成長回数4回"));
  EXPECT_TRUE(kit_headless::saw_text("南北0007(いばらの道からのあなたが監督する高校)"));
  EXPECT_EQ(shown_koukou, 7);
  EXPECT_EQ(shown_senshu_koukou, own);
}
