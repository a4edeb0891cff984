// The entry routines and result pages driven by a script: the meets' list
// and fee, the qualifier's eight, leaving and coming back, and the result
// views.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "meet_test_util.h"
#include "race_view/race_view.h"
#include "season/event_routines.h"
#include "univ_meets/road_race.h"
#include "world/world.h"

namespace {

// The panel that opens each entry; frames_with(PANEL) tells a first pass through an entry from a
// later one.
constexpr const char* PANEL = "次の画面で出場選手を決定してください";

class MeetEntry : public ::testing::Test {
 protected:
  // Every test starts with no idle pumps, 3000 frames recorded, the meet world from seed 31, the
  // player at university 3 on the first ten-row roster page, and MODE_PROCESS_TURN, which several
  // tests expect the routine to leave as it is.
  void SetUp() override {
    relay_kit_start(0);
    kit_headless::record_frames(3000);
    build_meet_world(31, 7, 5);
    player_univ = 3;
    roster_twenty_rows = 0;
    roster_page = 0;
    roster_sort_key = 5;
    best_or_latest = 0;
    game_mode = MODE_PROCESS_TURN;
  }
  void TearDown() override {
    relay_kit_stop();
    game_mode = MODE_RUNNING;
  }
  relay_game_dir dir;
};

// Counts recorded frames that show `cp932`, not text items, so a text drawn in many frames counts
// once per frame.
int frames_with(const char* cp932) {
  int n = 0;
  for (const auto& f : kit_headless::frames()) n += f.has(cp932) ? 1 : 0;
  return n;
}

// Counts entrants among ids 120 to 159, the runners of university 3, which SetUp makes the
// player's.
int player_entered(const univ_meet_desc& m) {
  int n = 0;
  for (int i = 120; i < 160; ++i) n += meet_entered(m, senshu_univ_table[i]);
  return n;
}

// Rows are 18 pixels apart from y 50 and the click lands 8 pixels into the row at x 10: row 0 is
// (10, 58), row 2 is (10, 94).
void row_click(int row, int button = MOUSE_LEFT) { kit_headless::click(10, 50 + 18 * row + 8, button); }

// The script of a qualifier's list: size - 1 ticked and refused, size + 1 and
// refused, then size; the title waited for first.
void script_team_entry(int size, const char* title) {
  char refused[80];
  kit_headless::wait_text(PANEL);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text(title);
  // Ticks one runner short of the size; Return then brings the refusal naming size - 1 ticked,
  // e.g. 7 for the eight-runner qualifier.
  for (int r = 0; r < size - 1; ++r) row_click(r);
  kit_headless::key(DIK_RETURN);
  std::snprintf(refused, sizeof refused, "現在%d名の選手が選択されています", size - 1);
  kit_headless::wait_text(refused);
  kit_headless::key(DIK_SPACE);
  // Ticks rows size - 1 and size, one too many, e.g. nine for the qualifier, so the second try is
  // refused too.
  row_click(size - 1);
  row_click(size);
  kit_headless::click_text("大会へ進む＞＞");
  std::snprintf(refused, sizeof refused, "現在%d名の選手が選択されています", size + 1);
  kit_headless::wait_text(refused);
  kit_headless::key(DIK_SPACE);
  // A right click toggles row `size` off again, leaving exactly `size` ticked for the third try.
  row_click(size, MOUSE_RIGHT);
  kit_headless::click_text("大会へ進む＞＞");
}

TEST_F(MeetEntry, OpenMeetListLeavesAndComesBackWithoutASecondPanelOrFee) {
  kit_headless::wait_text(PANEL);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("5000m記録会");
  kit_headless::click_text("全て不出場");
  row_click(0);
  row_click(1, MOUSE_RIGHT);  // a right click ticks as well
  kit_headless::click_text("20人表示へ");
  kit_headless::wait_text("2人選択済");
  kit_headless::click_text("選手画面");
  // The waits, keys and clicks above only queue a script; univ_meet_entry runs the entry, which
  // the script drives until 選手画面 leaves it.
  univ_meet_entry(meet_5000);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  // Leaving by 選手画面 switches to the runner screen and MODE_RUNNING, and the two ticked rows stay
  // entered.
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(frames_with(PANEL), 1);
  EXPECT_EQ(player_entered(meet_5000), 2);
  EXPECT_EQ(senshu_univ_table[list_row_ids[0]].entry_5000, 1);
  EXPECT_EQ(senshu_univ_table[list_row_ids[1]].entry_5000, 1);
  // the page's heads and title; the entry column shows 出場
  const kit_headless::Frame& f = kit_headless::frames().back();
  EXPECT_TRUE(f.has("全て出場"));
  EXPECT_TRUE(f.has("学年順"));
  EXPECT_TRUE(f.has("↑↓で頁切替 1頁目"));
  int32_t funds[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) funds[u] = univ_table[u].funds;

  // back through 進む: the same list, no panel, no second computer fee
  kit_headless::reset();
  kit_headless::record_frames(3000);
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::click_text("大会へ進む＞＞");
  // The first pass left MODE_RUNNING; it is set back so the routine runs as the turn's entry
  // again.
  game_mode = MODE_PROCESS_TURN;
  univ_meet_entry(meet_5000);
  EXPECT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(frames_with(PANEL), 0);
  EXPECT_EQ(player_entered(meet_5000), 2);
  // Only university 3 pays again, 2 for its two entrants at 1 each; every computer university
  // keeps the funds it had after the first pass.
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(univ_table[u].funds, funds[u] - (u == 3 ? 2 : 0)) << u;
}

TEST_F(MeetEntry, AllEnteredCountsTheInjuredAndTheFeeIsRefusedThenPaid) {
  univ_table[3].funds = 5;
  senshu_univ_table[120].injured = 1;
  kit_headless::wait_text(PANEL);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("5000m記録会");
  kit_headless::click_text("全て出場");
  kit_headless::click_text("大会へ進む＞＞");
  // 38 entered at 1 each against funds of 5 is refused; the 38 include runner 120, who is injured.
  kit_headless::wait_text("資金残高5に対して38人(1人1万円)の登録です。");
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("5000m記録会");
  // kit_headless::call runs its function when the script reaches it, after the refusal, so the
  // second Return finds 50 and pays: 50 - 38 = 12.
  kit_headless::call([] { univ_table[3].funds = 50; });
  kit_headless::key(DIK_RETURN);
  univ_meet_entry(meet_5000);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_TRUE(kit_headless::saw_text("資金残高不足です。"));
  EXPECT_EQ(player_entered(meet_5000), 38);
  EXPECT_EQ(senshu_univ_table[120].entry_5000, 1);
  EXPECT_EQ(univ_table[3].funds, 12);
}

TEST_F(MeetEntry, AnEmptyEntryIsAcceptedWhateverTheFunds) {
  struct ecase {
    const univ_meet_desc* m;
    int month, day;
    const char* title;
  } cases[] = {{&meet_10000, 7, 15, "10000m記録会"}, {&entry_half03, 3, 5, "年学生ハーフ"}};
  for (const ecase& c : cases)
    for (int32_t funds : {0, -5000}) {
      SCOPED_TRACE(funds);
      SCOPED_TRACE(c.title);
      kit_headless::reset();
      kit_headless::record_frames(3000);
      univ_table[3].funds = funds;
      // The routine leaves entry_screen_open at 1 (as the seeded tests below show), so each pass
      // clears it to begin a fresh entry.
      entry_screen_open = 0;
      game_mode = MODE_PROCESS_TURN;
      game_month = c.month;
      game_day = c.day;
      kit_headless::wait_text(PANEL);
      kit_headless::key(DIK_SPACE);
      kit_headless::wait_text(c.title);
      kit_headless::click_text("大会へ進む＞＞");
      univ_meet_entry(*c.m);
      ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
      EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
      EXPECT_EQ(player_entered(*c.m), 0);  // nobody ticked with funds below 1
      EXPECT_EQ(univ_table[3].funds, funds);
      EXPECT_FALSE(kit_headless::saw_text("資金残高不足です。"));
    }
}

TEST_F(MeetEntry, AHeldEntrantBoxFlipsAgainOnEveryPass) {
  kit_headless::wait_text(PANEL);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("5000m記録会");
  kit_headless::call([] {});
  // (10, 58) is row 0's click point, as in row_click(0); the button stays down for 2000 pumps,
  // through many passes of the list.
  kit_headless::mouse_move(10, 58);
  kit_headless::mouse_down(MOUSE_LEFT);
  kit_headless::wait_pumps(2000);
  kit_headless::mouse_up(MOUSE_LEFT);
  kit_headless::wait_pumps(50);
  kit_headless::click_text("学校画面");
  univ_meet_entry(meet_5000);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  // the first row's cell changed between 出場 and 不出場 several times
  int changes = 0;
  std::string last;
  // Reads row 0's entry cell, the text at (2, 50), in each recorded frame and counts each change
  // from the last text seen; frames without that cell are skipped.
  for (const auto& f : kit_headless::frames()) {
    const kit_headless::Text* t = nullptr;
    for (const auto& tx : f.texts)
      if (tx.x == 2 && tx.y == 50) t = &tx;
    if (!t) continue;
    if (!last.empty() && t->text != last) ++changes;
    last = t->text;
  }
  EXPECT_GE(changes, 3);
}

TEST_F(MeetEntry, QualifierTakesExactlyEightAndNamesThemInTheFooter) {
  game_month = 6;
  game_day = 15;
  script_team_entry(8, "年11月駅伝の予選");
  univ_meet_entry(meet_yosen11);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  // Two frames show the count rule, one per refused try in script_team_entry, with 7 and then 9
  // ticked.
  EXPECT_EQ(frames_with("出場選手は8名にしてください"), 2);
  EXPECT_EQ(player_entered(meet_yosen11), 8);
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(meet_entered(meet_yosen11, senshu_univ_table[list_row_ids[r]])) << r;
  char msg[200];
  EXPECT_TRUE(yosen11_check_entries(msg, sizeof msg));
  EXPECT_EQ(univ_table[3].in_yosen11, 1);
  EXPECT_EQ(univ_table[0].in_yosen11, 0);  // seeded

  // the footer of the 20-row page: 38 counted, the first 15 named
  kit_headless::reset();
  kit_headless::record_frames(3000);
  // With the 20-row page on, the footer lists the ticked runners on the three lines at y 700, 725
  // and 750 counted below.
  roster_twenty_rows = 1;
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::click_text("全て出場");
  kit_headless::wait_text("38人選択済");
  kit_headless::click_text("MENU");
  game_mode = MODE_PROCESS_TURN;
  univ_meet_entry(meet_yosen11);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_screen, SCREEN_MENU);
  const kit_headless::Frame* f = nullptr;
  for (const auto& fr : kit_headless::frames())
    if (fr.has("38人選択済")) f = &fr;
  ASSERT_NE(f, nullptr);
  int names = 0;
  for (const auto& tx : f->texts)
    if (tx.y == 700 || tx.y == 725 || tx.y == 750) {
      ++names;
      EXPECT_LT(tx.x, 1024);
    }
  EXPECT_EQ(names, 15);
  // the first name is the list's first runner
  char first[40];
  // A footer entry is the name with the grade in brackets; the first stands at x 50 on the top
  // line.
  std::snprintf(first, sizeof first, "%s(%d)", senshu_univ_table[list_row_ids[0]].name,
                senshu_univ_table[list_row_ids[0]].grade);
  bool found = false;
  for (const auto& tx : f->texts) found |= tx.x == 50 && tx.y == 700 && tx.text == first;
  EXPECT_TRUE(found);
}

TEST_F(MeetEntry, ASeededPlayerSeesNoPanelAndRunsNobody) {
  univ_table[3].seed_ekiden11 = 1;
  game_month = 6;
  game_day = 15;
  kit_headless::wait_pumps(20);
  // A seeded university gets no panel and no entrant, yet the routine still leaves
  // entry_screen_open at 1.
  univ_meet_entry(meet_yosen11);
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(frames_with(PANEL), 0);
  EXPECT_EQ(univ_table[3].in_yosen11, 0);
  EXPECT_EQ(player_entered(meet_yosen11), 0);
  EXPECT_EQ(entry_screen_open, 1);
}

TEST_F(MeetEntry, LeagueResultViewsTurnWithUpAndDown) {
  game_month = 5;
  game_day = 5;
  vacation_active = 1;
  // With vacation_active set, the entry runs with no script queued; it is cleared before the race
  // whose result pages the keys below turn.
  univ_meet_entry(meet_5000);
  vacation_active = 0;
  // Down from the first page shows the player's page, Up the 対校戦1部 page, and a further Up lands on
  // the player's page again.
  kit_headless::wait_text("イベント終了＞＞");
  kit_headless::key(DIK_DOWN);
  kit_headless::wait_text("あなたの大学");
  kit_headless::key(DIK_UP);
  kit_headless::wait_text("対校戦1部");
  kit_headless::key(DIK_UP);
  kit_headless::wait_text("あなたの大学");
  kit_headless::key(DIK_RETURN);
  game_mode = MODE_PROCESS_TURN;
  event_computed = 0;
  univ_meet_race(meet_5000);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(event_computed, 1);
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);
  const kit_headless::Frame* own = nullptr;
  for (const auto& f : kit_headless::frames())
    if (f.has("あなたの大学")) own = &f;
  ASSERT_NE(own, nullptr);
  char heading[120];
  // The player's page heading names university 3 and its division, 4 in this world.
  std::snprintf(heading, sizeof heading, "あなたの大学　%sの選手の結果(対校戦4部)", univ_table[3].name);
  EXPECT_TRUE(own->has(heading));
  EXPECT_TRUE(kit_headless::saw_text("対校戦5千ｍ"));
  EXPECT_TRUE(kit_headless::saw_text("※各部8位までの入賞者の所属大学は名声を獲得(1位8名声…8位1名声)"));
}

}  // namespace

// ---- the road races' entries and pages ------------------------------------------------------

class RoadEntry : public MeetEntry {};

TEST_F(RoadEntry, NewYearQualifierTakesExactlyTwelve) {
  game_month = 10;
  game_day = 15;
  script_team_entry(12, "年正月駅伝の予選");
  yosen01_entry();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  // The twelve-runner rule shows twice, once per refused try, with 11 and then 13 ticked.
  EXPECT_EQ(frames_with("出場選手は12名にしてください(タイム上位10名で計算されますが)"), 2);
  EXPECT_EQ(player_entered(entry_yosen01), 12);
  EXPECT_EQ(univ_table[3].funds, 100);  // the qualifiers are free
  char title[40];
  std::snprintf(title, sizeof title, "%d年正月駅伝の予選", game_year + 1);
  EXPECT_TRUE(kit_headless::saw_text(title));
}

TEST_F(RoadEntry, ASeededPlayerSeesNeitherPanelNorList) {
  univ_table[3].seed_ekiden01 = 1;
  game_month = 10;
  game_day = 15;
  kit_headless::wait_pumps(20);
  yosen01_entry();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(frames_with(PANEL), 0);
  EXPECT_FALSE(kit_headless::saw_text("大会へ進む＞＞"));
  EXPECT_EQ(univ_table[3].in_yosen01, 0);
  EXPECT_EQ(player_entered(entry_yosen01), 0);
}

TEST_F(RoadEntry, StudentHalfRefusesAFeeItsFundsDoNotCover) {
  game_month = 3;
  game_day = 5;
  univ_table[3].funds = 3;
  kit_headless::wait_text(PANEL);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("年学生ハーフ");
  kit_headless::click_text("全て出場");
  kit_headless::key(DIK_RETURN);
  // 38 entrants against funds of 3 is refused; unticking all and pressing Return then charges
  // nothing, so the funds stay at 3.
  kit_headless::wait_text("資金残高3に対して38人(1人当たり1費用)の登録です。");
  kit_headless::key(DIK_SPACE);
  kit_headless::click_text("全て不出場");
  kit_headless::key(DIK_RETURN);
  half03_entry();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(univ_table[3].funds, 3);
}

TEST_F(RoadEntry, EscapeDuringTheRowsEndsTheHolidayAndTheResultPagesTurn) {
  game_month = 3;
  game_day = 5;
  vacation_active = 1;
  half03_entry();
  ASSERT_EQ(entry_screen_open, 1);
  // Escape is held while the rows run and is released only once the notice that the holiday was
  // broken off appears.
  kit_headless::key_down(DIK_ESCAPE);
  kit_headless::wait_text("ルンルン休暇を中断して復帰しました！");
  kit_headless::key_up(DIK_ESCAPE);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("イベント終了＞＞");
  // Here Up from the first page shows the player's page, a second Up the 1位 page, and Down comes
  // back to the player's page.
  kit_headless::key(DIK_UP);
  kit_headless::wait_text("あなたの大学");
  kit_headless::key(DIK_UP);
  kit_headless::wait_text("1位");
  kit_headless::key(DIK_DOWN);
  kit_headless::wait_text("あなたの大学");
  kit_headless::key(DIK_RETURN);
  event_computed = 0;
  half03_race();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(event_computed, 1);
  EXPECT_EQ(vacation_active, 0);
  // Once the holiday has ended and the race closes, the routine leaves on the news screen.
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);
  EXPECT_TRUE(kit_headless::saw_text("※学生ハーフでは、4年生には名声ポイントは与えられませんm(__)m"));
}

// The course pages of one line of text that the meets open: the line at its
// place in grey under a green 戻る, a key that does not leave, and the page
// left by 戻る (not by the window, which the script closes after it).
TEST(TextCoursePage, EachLineStandsInPlaceAndTheBackLabelLeaves) {
  struct page_case {
    void (*page)();
    int x;
    const char* line;
  } cases[] = {
      {course_info_track1500, 400, "トラック1500mです"},
      {course_info_track5000, 400, "トラック5000mです"},
      {course_info_track10000, 400, "トラック10000mです"},
      {course_info_half_meet, 400, "ハーフマラソン大会です。コースは平坦です。"},
      {course_info_yosen11, 200, "トラック10000mです。8人の合計タイムで競い、上位7チームが本選に出場できます。"},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts its own kit, so its script and recorded frames begin empty.
    relay_kit_start(0);
    // The script: Return, which must not leave the page, then a click at (10, 20) on the 戻る label
    // at (0, 18), then the window closed after five pumps.
    kit_headless::key(DIK_RETURN);
    kit_headless::click(10, 20);
    kit_headless::wait_pumps(5);
    kit_headless::close_window();
    game_mode = MODE_RUNNING;
    c.page();
    EXPECT_EQ(game_mode, MODE_RUNNING);
    ASSERT_FALSE(kit_headless::frames().empty());
    const kit_headless::Frame& f = kit_headless::frames().back();
    ASSERT_EQ(f.texts.size(), 2u);
    const kit_headless::Text* back = f.find("戻る");
    const kit_headless::Text* line = f.find(c.line);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(back->x, 0);
    EXPECT_EQ(back->y, 18);
    EXPECT_EQ(back->color, pack_color(0, 200, 0));
    EXPECT_EQ(line->x, c.x);
    EXPECT_EQ(line->y, 100);
    EXPECT_EQ(line->color, pack_color(200, 200, 200));
    relay_kit_stop();
  }
}
