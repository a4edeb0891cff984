// The previous-edition pages of the school screen over hand-built edition
// tables: one university's summary (relay and qualifier layouts), the result
// list with its stage winners and New-Year half rankings, and the relay record
// book.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "page_text.h"
#include "race_kit.h"
#include "screens/news.h"
#include "univ_replay/last_results.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

using namespace kit_headless;

// Fixture for the previous-edition pages: every SetUp starts the race kit and clears the current
// and edition tables. Current names are N<u> and edition names O<u>, so a heading shows which
// table a page reads. Tests that loop over cases call SetUp again for each case to get fresh
// tables.
class LastResults : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::race_kit_start(0, 200000);
    std::memset(univ_table, 0, sizeof univ_table);
    std::memset(last_univ_table, 0, sizeof last_univ_table);
    std::memset(last_senshu_univ_table, 0, sizeof last_senshu_univ_table);
    // place[0] is NOT_RUN for every race kind, so a university counts as absent from the edition
    // until a test gives it a place.
    for (int u = 0; u < UNIV_COUNT; ++u) {
      name_to(univ_table[u].name, std::string("N").append(std::to_string(u)));
      name_to(last_univ_table[u].name, std::string("O").append(std::to_string(u)));
      for (auto& ph : last_univ_table[u].race_place_history) ph.place[0] = NOT_RUN;
    }
    std::memset(last_course_rows, 0, sizeof last_course_rows);
    std::memset(last_kukan_shin_flags, 0, sizeof last_kukan_shin_flags);
    last_taikai_shin_flag = 0;
    // Year 3 of the edition is why every expected heading begins with 3年.
    last_race_year = 3;
    last_race_stage_count = 0;
    // The New-Year result page number is global and tests change it, so TearDown puts the saved
    // value back.
    saved_page = ekiden01_result_view;
    game_mode = MODE_RUNNING;
  }
  void TearDown() override {
    ekiden01_result_view = saved_page;
    qvtest::race_kit_stop();
  }
  // Slot `slot` of the edition: a runner of university u, grade 2, with his
  // place, time and stage in race kind `kind` and, on a relay, one row time.
  static void edition_runner(int slot, int u, int kind, int32_t stage, int32_t place, double time,
                             const char* name) {
    // Every race kind's four grade slots are reset to NOT_RUN first. Only grade index 1 (grade 2)
    // is then filled, so the runner appears only in race `kind`.
    senshu_univ_rec& r = last_senshu_univ_table[slot];
    r.grade = 2;
    r.univ_id = u;
    name_to(r.name, name);
    for (auto& h : r.race_history)
      for (int g = 0; g < 4; ++g) h.stage_or_entry[g] = h.place[g] = NOT_RUN;
    r.race_history[kind].stage_or_entry[1] = stage;
    r.race_history[kind].place[1] = place;
    r.race_history[kind].time[1] = time;
    // A relay gets a single row time under the same grade index. Pages that add up row times see
    // it as the whole stage.
    r.stage_times[1][0] = time;
  }
  // Runs a page function with 戻る scripted; the page drawn.
  template <class F>
  static Frame page_of(F&& run) {
    // The click on 戻る at (10,24) is queued before the page runs. The page function then finds it
    // on its first pumps and returns, and its last frame is the page as drawn.
    wait_pumps(3);
    click(10, 24);
    run();
    return frames().back();
  }
  int32_t saved_page = 0;
};

// ---- one university's summary ---------------------------------------------------------------

TEST_F(LastResults, RelaySummaryPlacesTimesAndTheCurrentName) {
  // Two stages of one row each, so each row time is a whole stage time.
  last_race_stage_count = 2;
  last_course_rows[0] = last_course_rows[1] = 1;
  for (int u = 0; u < 3; ++u) last_univ_table[u].in_ekiden10 = 1;
  // after stage 1 universities 1 and 2 are level: 2 passes third; university 3
  // did not run and never moves a place however small its times
  const double stage1[3] = {9000.0, 10925.9, 10925.9}, stage2[3] = {3000.0, 3000.0, 1500.0};
  for (int u = 0; u < 3; ++u) {
    last_univ_table[u].row_times[0][0] = stage1[u];
    last_univ_table[u].row_times[1][0] = stage2[u];
  }
  // University 3 has no in_ekiden10 flag, so its 1 s times never count toward the places.
  last_univ_table[3].row_times[0][0] = last_univ_table[3].row_times[1][0] = 1.0;
  edition_runner(5, 0, URACE_EKIDEN10, 0, 0, 9000.0, "A");
  edition_runner(6, 1, URACE_EKIDEN10, 0, 1, 10925.9, "B");
  edition_runner(7, 2, URACE_EKIDEN10, 0, 2, 10925.9, "C");  // level with B: the later slot places behind
  edition_runner(8, 2, URACE_EKIDEN10, 1, 0, 1500.0, "D");
  univ_table[2].race_place_history[URACE_YOSEN01].place[0] = NOT_RUN;  // another race kind: no matter
  const Frame f = page_of([] { univ_last_summary_view(2, 10); });
  // The heading takes the name from the current table (N2), not from the edition's O2.
  EXPECT_EQ(text_at(f, 300, 50), "3年10月駅伝　N2 結果概要");
  EXPECT_EQ(text_at(f, 200, 80), "総合 2位 3時間27分05秒");
  EXPECT_EQ(text_at(f, 200, 110), "通過順位　選手名(学年)　区間順位　区間走破タイム");
  EXPECT_EQ(text_at(f, 250, 140), " 3位");
  // The stage-1 row is C's, place 3 after the tie, with stage time 10925.9 s truncated to
  // 3時間02分05秒. The row at y=170 then shows the passing place 2 after stage 2.
  EXPECT_EQ(text_at(f, 300, 140), "C(2)");
  EXPECT_EQ(text_at(f, 450, 140), " 3位");
  EXPECT_EQ(text_at(f, 500, 140), "3時間02分05秒");
  EXPECT_EQ(text_at(f, 250, 170), " 2位");
  EXPECT_EQ(text_at(f, 0, 18), "戻る");
}

TEST_F(LastResults, SummaryOnlyForTheRequestedRaceAndKnownCodes) {
  struct case_t {
    const char* what;
    int32_t univ, code;
    bool message;
  };
  const case_t cases[] = {
      {"did not run the relay", 1, 10, true},
      {"seeded out of the qualifier, ran the relay", 0, 10, false},
      {"unknown code", 0, 55, false},
      {"university outside the table", 40, 10, false},
  };
  univ_table[1].race_place_history[URACE_EKIDEN10].place[0] = NOT_RUN;
  univ_table[0].race_place_history[URACE_YOSEN11].place[0] = NOT_RUN;
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Applied again after SetUp because SetUp clears univ_table. University 1 then reads as absent
    // from the relay, while university 0's relay place stays 0 from the clear, so its summary is
    // drawn.
    univ_table[1].race_place_history[URACE_EKIDEN10].place[0] = NOT_RUN;
    univ_table[0].race_place_history[URACE_YOSEN11].place[0] = NOT_RUN;
    wait_pumps(3);
    // The absence message is closed with Space. Every other case gets 戻る clicked.
    if (c.message) key(DIK_SPACE);
    else click(10, 24);
    univ_last_summary_view(c.univ, c.code);
    const Frame& f = frames().back();
    EXPECT_EQ(f.has("前回大会は出場していません"), c.message);
    EXPECT_EQ(f.has("戻る"), !c.message);
    // Only the university that ran shows a summary. Code 55 and university 40 show just the 戻る
    // page.
    EXPECT_EQ(f.has("結果概要"), c.what == std::string("seeded out of the qualifier, ran the relay"));
    EXPECT_FALSE(guard_tripped());
  }
}

TEST_F(LastResults, QualifierSummaryListsTheEntrantsByPlace) {
  struct case_t {
    int32_t code;
    int kind;
    const char* heading;
    const char* total;
    int shown;
  };
  const case_t cases[] = {
      {101, URACE_YOSEN01, "3年に行われた4年正月駅伝予選　N4 結果概要", "上位10人合計 6位 10時間40分00秒", 12},
      {111, URACE_YOSEN11, "3年11月駅伝予選　N4 結果概要", "8人合計 6位 10時間40分00秒", 8},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    last_univ_table[4].race_place_history[c.kind].place[0] = 5;
    last_univ_table[4].race_place_history[c.kind].total[0] = 38400.5;
    // thirteen entrants of university 4 in reverse slot order of their places
    // (two share place 40: the lower slot first), one of another university
    for (int k = 0; k < 13; ++k) {
      // Slots 20..31 get places 100 down to 89, and slot 32 gets place 40. The list therefore
      // reverses slot order.
      const int32_t place = k == 12 ? 40 : 100 - k;
      edition_runner(20 + k, 4, c.kind, 0, place, 3600.0 + k, (std::string("E").append(std::to_string(k))).c_str());
    }
    // Slot 19 shares place 40 with slot 32 and comes first as the lower slot. Both show as 41位.
    edition_runner(19, 4, c.kind, 0, 40, 3599.0, "E-");
    edition_runner(50, 7, c.kind, 0, 0, 3000.0, "X");
    const Frame f = page_of([&] { univ_last_summary_view(4, c.code); });
    EXPECT_EQ(text_at(f, 200, 50), c.heading);
    EXPECT_EQ(text_at(f, 200, 80), c.total);
    EXPECT_EQ(text_at(f, 200, 140), " 41位");
    EXPECT_EQ(text_at(f, 300, 140), "E-(2)");
    EXPECT_EQ(text_at(f, 300, 170), "E12(2)");
    // E12's time of 3612 s is drawn as 1時間00分12秒.
    EXPECT_EQ(text_at(f, 500, 170), "1時間00分12秒");
    EXPECT_EQ(text_at(f, 300, 200), "E11(2)");
    EXPECT_NE(text_at(f, 300, 140 + 30 * (c.shown - 1)), "");
    EXPECT_EQ(text_at(f, 300, 140 + 30 * c.shown), "");
    EXPECT_FALSE(f.has("X(2)"));
    EXPECT_FALSE(f.has("通過順位"));
  }
}

// ---- the result list ---------------------------------------------------------------------------

TEST_F(LastResults, ResultListPlacesAndStageWinners) {
  last_race_stage_count = 6;
  auto ph = [](int u) -> race_place_history_entry& { return last_univ_table[u].race_place_history[URACE_EKIDEN10]; };
  // University 3 wins in 18061.7 s, shown as 5時間01分01秒.
  ph(3).place[0] = 0;
  ph(3).total[0] = 5 * 3600 + 61.7;
  ph(1).place[0] = 1;
  // University 5 also holds place 2. Only university 1 is listed, and nobody takes the third row.
  ph(5).place[0] = 1;  // a second holder of place 2: the lower id is listed
  ph(5).total[0] = 1.0;
  ph(1).total[0] = 5 * 3600 + 100;
  last_taikai_shin_flag = 1;
  last_kukan_shin_flags[0] = 1;
  // Slots 10 and 30 both won stage 1. The lower slot, W0, is the one shown, with 1799 s drawn as
  // 29分59秒.
  edition_runner(30, 2, URACE_EKIDEN10, 0, 0, 1801.9, "W1");
  edition_runner(10, 3, URACE_EKIDEN10, 0, 0, 1799.0, "W0");  // the lower slot of two winners
  // W2's 3725 s on stage 3 is drawn as 62分05秒, with the minutes not carried into hours.
  edition_runner(11, 3, URACE_EKIDEN10, 2, 0, 3725.0, "W2");
  edition_runner(12, 3, URACE_EKIDEN10, 1, 1, 1500.0, "P2");  // second on stage 2: no winner there
  const Frame f = page_of([] { univ_last_results_view(10); });
  EXPECT_EQ(text_at(f, 300, 50), "3年10月駅伝 結果概要");
  EXPECT_EQ(text_at(f, 2, 150), " 1位　O3　 5時間01分01秒 ※大会新");
  EXPECT_EQ(text_at(f, 2, 174), " 2位　O1　 5時間01分40秒");
  EXPECT_EQ(text_at(f, 2, 198), "");  // nobody holds place 3
  EXPECT_EQ(text_at(f, 600, 130), "区間賞");
  // ※区間新 comes from last_kukan_shin_flags[0], and ※大会新 on the winner comes from
  // last_taikai_shin_flag.
  EXPECT_EQ(text_at(f, 500, 150), " 1区　W0(2)O3　29分59秒 ※区間新");
  EXPECT_EQ(text_at(f, 500, 174), "");
  EXPECT_EQ(text_at(f, 500, 198), " 3区　W2(2)O3　62分05秒");
  EXPECT_FALSE(f.has("↑↓"));
}

TEST_F(LastResults, NewYearHalvesAndPageKeys) {
  last_race_stage_count = 10;
  // Ten stages of two rows each, five stages to a half. A university's half time is therefore 10
  // row times of first[u]/10, which equals first[u] itself: 500 s shows as 08分20秒 and 650 s as
  // 10分50秒.
  for (int s = 0; s < 10; ++s) last_course_rows[s] = 2;
  last_taikai_shin_flag = 1;
  for (int u = 0; u < 3; ++u) {
    last_univ_table[u].race_place_history[URACE_EKIDEN01].place[0] = u;
    last_univ_table[u].race_place_history[URACE_EKIDEN01].total[0] = 39000 + u;
  }
  // first half: 0 and 2 level (0 first), 1 faster; second half: 2 fastest
  const double first[3] = {600.0, 500.0, 600.0}, second[3] = {700.0, 800.0, 650.0};
  for (int u = 0; u < 3; ++u)
    for (int s = 0; s < 10; ++s)
      for (int r = 0; r < 2; ++r) last_univ_table[u].row_times[s][r] = (s < 5 ? first[u] : second[u]) / 10.0;
  last_univ_table[3].row_times[0][0] = 1.0;  // did not run: last, shown as 0
  struct case_t {
    int32_t start_page;
    int key;  // 0: none
    int32_t page_after;
  };
  // Each case is a start page, a key and the expected page: Up always leads to page 1, Down to
  // page 0, and with no key page 1 stays.
  const case_t cases[] = {{1, 0, 1}, {2, DIK_UP, 1}, {2, DIK_DOWN, 0}, {0, DIK_UP, 1}, {1, DIK_DOWN, 0}};
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.start_page * 1000 + c.key);
    ekiden01_result_view = c.start_page;
    wait_pumps(3);
    if (c.key) key(c.key);
    wait_pumps(3);
    click(10, 24);
    univ_last_results_view(1);
    EXPECT_EQ(ekiden01_result_view, c.page_after);
    const Frame& f = frames().back();
    EXPECT_EQ(text_at(f, 2, 668), "↑↓で区間賞も含めた概要表示と前半成績・後半成績の表示の切替");
    if (c.page_after == 0) {
      EXPECT_EQ(text_at(f, 2, 150), " 1位　O0　10時間50分00秒 ※大会新");
      EXPECT_EQ(text_at(f, 600, 130), "区間賞");
      continue;
    }
    EXPECT_EQ(text_at(f, 2, 150), " 1位 O0 10時間50分00秒");  // no record note on this page
    EXPECT_EQ(text_at(f, 370, 130), "前半区間(1～5区)成績");
    EXPECT_EQ(text_at(f, 370, 150), " 1位 O1  0時間08分20秒");
    EXPECT_EQ(text_at(f, 370, 174), " 2位 O0  0時間10分00秒");
    EXPECT_EQ(text_at(f, 370, 198), " 3位 O2  0時間10分00秒");
    EXPECT_EQ(text_at(f, 370, 222), " 4位 O3  0時間00分00秒");
    EXPECT_EQ(text_at(f, 700, 150), " 1位 O2  0時間10分50秒");
    // Drawing page 1 leaves the second-half order in univ_finish_order, headed by university 2.
    EXPECT_EQ(univ_finish_order[0], 2);  // the second half's order stays in the scratch
  }
  // a page value the news screen left: only the heading, the line and 戻る
  ekiden01_result_view = 2;
  // Page value 2 is drawn directly, with no key handling to change it.
  univ_last_results_draw(1);
  const Frame& f = frames().back();
  EXPECT_EQ(f.texts.size(), 3u) << f.dump();
  // the October list ignores Up and Down
  ekiden01_result_view = 0;
  wait_pumps(3);
  key(DIK_UP);
  wait_pumps(3);
  click(10, 24);
  univ_last_results_view(10);
  EXPECT_EQ(ekiden01_result_view, 0);
}

// ---- the record book ------------------------------------------------------------------------------

TEST_F(LastResults, RecordBookRowsAndNeverSetRecords) {
  struct case_t {
    int32_t code;
    int rel;
    const char* heading;
    int rows;
  };
  // The relay kind sets the number of stage rows: 6, 8 or 10.
  const case_t cases[] = {
      {10, URACE_EKIDEN10, "10月駅伝　N6の大学記録", 6},
      {11, URACE_EKIDEN11, "11月駅伝　N6の大学記録", 8},
      {1, URACE_EKIDEN01, "正月駅伝　N6の大学記録", 10},
  };
  // The record book names the university in shown_univ, which is saved here and restored after the
  // cases.
  const int32_t saved = shown_univ;
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    univ_rec& t = univ_table[6];
    // The never-set markers are drawn as ordinary year, name and time fields. The expected strings
    // pin that drawing.
    t.best_totals[c.rel] = NO_RACE_TIME;  // never set
    for (int s = 0; s < MAX_STAGES; ++s) {
      t.stage_records[c.rel].time[s] = NO_BEST_TIME;
      t.freshman_stage_records[c.rel].time[s] = FRESHMAN_STAGE_NO_TIME;
    }
    // Only stage 2 gets a real record. Its 3725 s is drawn as 1時間02分05秒, with holder name and
    // grade 3.
    t.stage_records[c.rel].time[1] = 3725;
    t.stage_records[c.rel].year[1] = 4;
    t.stage_records[c.rel].grade[1] = 3;
    name_to(t.stage_records[c.rel].runner[1], "記録保持者名");
    shown_univ = 6;
    const Frame f = page_of([&] { univ_school_records_view(c.code); });
    EXPECT_EQ(text_at(f, 300, 50), c.heading);
    EXPECT_EQ(text_at(f, 200, 80), "総合タイム 0年 100時間00分01秒");
    EXPECT_EQ(text_at(f, 150, 140), " 0年");
    EXPECT_EQ(text_at(f, 250, 140), "(0)");
    EXPECT_EQ(text_at(f, 450, 140), "16時間39分00秒");
    EXPECT_EQ(text_at(f, 700, 140), "(1)");
    EXPECT_EQ(text_at(f, 900, 140), "16時間39分00秒");
    EXPECT_EQ(text_at(f, 150, 170), " 4年");
    EXPECT_EQ(text_at(f, 250, 170), "記録保持者名(3)");
    EXPECT_EQ(text_at(f, 450, 170), "1時間02分05秒");
    // The last stage label is padded to two characters (" 6区"), except for 10区. The row below the
    // last one is empty.
    EXPECT_EQ(text_at(f, 100, 140 + 30 * (c.rows - 1)), c.rows == 10 ? "10区" : std::string(" ").append(std::to_string(c.rows)) + "区");
    EXPECT_EQ(text_at(f, 100, 140 + 30 * c.rows), "");
  }
  shown_univ = saved;
}

}  // namespace
