// The high-school relays in the news: the field's page on each of the four
// dates, the winner heading, the player's school page, and what the pages do
// without their summary files.
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/gamefs.h"
#include "kit/keys.h"
#include "koukou_races/koukou_relay.h"
#include "screens/news.h"
#include "screens/news_results.h"
#include "screens_fixture.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

// Resets every school and prefecture so that no meet has a result. School s is named 校 plus s in
// four digits and belongs to prefecture s mod the prefecture count. Every place is NOT_RUN and
// every total is NO_RACE_TIME_F. Each test calls this first because the tables are shared globals
// and keep their values between tests.
void no_results() {
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    koukou_rec& k = koukou_table[s];
    char name[16];
    std::snprintf(name, sizeof name, "校%04d", s);
    copy_name(k.name, name);
    k.todoufuken_id = s % TODOUFUKEN_COUNT;
    k.tiku_representative = 0;
    for (race_place_history_entry& h : k.race_place_history)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) {
        h.place[e] = NOT_RUN;
        h.total[e] = NO_RACE_TIME_F;
      }
  }
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) todoufuken_table[p].tiku_id = p % TIKU_COUNT;
  // Clearing this flag makes the news screen open on the whole-field page and not on the player's
  // school page.
  game_flags[GF_RESULT_PAGE2] = 0;
}

// Looks for an exact text at exact coordinates. On a miss it records a non-fatal failure with the
// frame dump and returns false, and callers ignore that return value.
bool at(const Frame& f, const char* text, int x, int y) {
  for (const Text& t : f.texts)
    if (t.text == text && t.x == x && t.y == y) return true;
  ADD_FAILURE() << utf8(text) << " not at (" << x << ", " << y << ")\n" << f.dump();
  return false;
}
// A prefix match that records no failure, so it works with both EXPECT_TRUE and EXPECT_FALSE.
bool starts(const Frame& f, const char* prefix) {
  for (const Text& t : f.texts)
    if (t.text.compare(0, std::strlen(prefix), prefix) == 0) return true;
  return false;
}

// A national meet's summary file: school s = 100 + k holds place k (k < 12),
// stage winners "区間k" of "学校k", a meet record and a record on stage 2.
void write_meet_file(const char* folder, int32_t year) {
  static int32_t place[KOUKOU_COUNT];
  static double total[KOUKOU_COUNT];
  static char names[MAX_STAGES][NAME_LEN], schools[MAX_STAGES][NAME_LEN];
  static int32_t grades[MAX_STAGES], kukan[MAX_STAGES];
  static double times[MAX_STAGES];
  int32_t taikai = 1;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    // Schools 100 to 111 hold the 0-based places 0 to 11. School 109's total is 7200 + 61.5 × 9 =
    // 7753.5 s, which is drawn as 2時間09分13秒, so the fraction is cut off.
    place[s] = s >= 100 && s < 112 ? s - 100 : NOT_RUN;
    total[s] = 7200.0 + 61.5 * (s - 100);
  }
  for (int k = 0; k < MAX_STAGES; ++k) {
    std::snprintf(names[k], NAME_LEN, "区間%d", k);
    std::snprintf(schools[k], NAME_LEN, "学校%d", k);
    grades[k] = 1 + k % 3;
    times[k] = 900.0 + k;
    // Only stage index 2, drawn as 3区, carries the stage-record flag.
    kukan[k] = k == 2 ? 1 : 0;
  }
  // The block order is the file layout the news screen reads: year, places, totals, runner names,
  // grades, school names, stage times, the meet-record flag and the stage-record flags. A taikai
  // of 1 puts ※大会新 on the winner's row.
  const game_block b[] = {{&year, 4},     {place, sizeof place},     {total, sizeof total},
                          {names, sizeof names}, {grades, sizeof grades}, {schools, sizeof schools},
                          {times, sizeof times}, {&taikai, 4},            {kukan, sizeof kukan}};
  char path[96];
  std::snprintf(path, sizeof path, "data/kako/%s/last_gaiyou_zenkoku.dat", folder);
  // The folder is created first so that the atomic write has a directory to write into.
  game_make_dirs((std::string("data/kako/") + folder).c_str());
  // ASSERT_TRUE in a void helper only returns from the helper, so the calling test goes on after a
  // failed write.
  ASSERT_TRUE(game_write_atomic(path, b, sizeof b / sizeof b[0]));
}

// The player's school summary: place 4, 2:03:04, stage k passed in place k,
// runner "走者k", stage place k + 1.
void write_school_file(const char* folder, int32_t school, int32_t year) {
  // The place is 0-based: 4 is drawn as 総合 5位. The total of 7384.9 s is drawn as 2時間03分04秒.
  int32_t place = 4;
  double total = 7384.9;
  static int32_t pos[MAX_STAGES], grade[MAX_STAGES], stage_place[MAX_STAGES];
  static char runner[MAX_STAGES][NAME_LEN];
  static double time[MAX_STAGES];
  for (int k = 0; k < MAX_STAGES; ++k) {
    pos[k] = k;
    grade[k] = 1 + k % 3;
    // Stage places are stored as k + 1 and drawn one higher, so stage 1 shows 2位. A time of 1000 s
    // is drawn as 0時間16分40秒.
    stage_place[k] = k + 1;
    std::snprintf(runner[k], NAME_LEN, "走者%d", k);
    time[k] = 1000.0 + k;
  }
  const game_block b[] = {{&year, 4},           {&place, 4},         {&total, 8},
                          {pos, sizeof pos},    {runner, sizeof runner}, {grade, sizeof grade},
                          {stage_place, sizeof stage_place}, {time, sizeof time}};
  char path[96];
  // The file name carries the school id, so each school has its own summary file in the meet's
  // folder.
  std::snprintf(path, sizeof path, "data/kako/%s/last_gaiyou_koukougoto%d.dat", folder, school);
  game_make_dirs((std::string("data/kako/") + folder).c_str());
  ASSERT_TRUE(game_write_atomic(path, b, sizeof b / sizeof b[0]));
}

}  // namespace

using NewsKoukouResults = ScreensTest;

// Each case lists school 40's national places, newest first. A streak counts consecutive 0 places
// from the newest edition, and any other value ends it, including -1. For example, {0, 0, 0, 1}
// gives a streak of 3.
TEST_F(NewsKoukouResults, WinnerHeadingIsPlainOrAStreak) {
  no_results();
  struct heading_case {
    std::initializer_list<int32_t> places;
    int kind, streak;
  } cases[] = {{{0, -1, 0}, NEWS_HEADING_PLAIN, 0},
               {{0, 3}, NEWS_HEADING_PLAIN, 0},
               {{0, 0, 0, 1}, NEWS_HEADING_STREAK, 3},
               {{0, 0}, NEWS_HEADING_STREAK, 2}};
  for (const heading_case& c : cases) {
    no_results();
    int e = 0;
    // Only the first entries are written; the rest stay NOT_RUN from no_results.
    for (int32_t p : c.places) koukou_table[40].race_place_history[KRELAY_EKIDENKOUKOU].place[e++] = p;
    koukou_table[41].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 0;  // a later id never wins the heading
    const news_heading h = news_koukou_heading(1);
    EXPECT_EQ(h.winner, 40);
    EXPECT_EQ(h.kind, c.kind);
    if (c.kind == NEWS_HEADING_STREAK) {
      EXPECT_EQ(h.streak, c.streak);
    }
  }
  // When every stored edition is a win, the streak is expected to be 100.
  for (int e = 0; e < HISTORY_EDITIONS; ++e) koukou_table[40].race_place_history[KRELAY_EKIDENKOUKOU].place[e] = 0;
  EXPECT_EQ(news_koukou_heading(1).streak, 100);
  no_results();
  // With no school on place 0, kind 3 has no heading.
  EXPECT_EQ(news_koukou_heading(3).kind, NEWS_HEADING_NONE);
}

// The kinds stand for the dates: kind 0 is 5 November (prefectural qualifiers), kind 2 is 5
// December (regional meet), kind 1 is 5 January (national meet) and kind 3 is 25 March (spring
// meet). The hint sits at y 688 only on the qualifier page, whose fame note takes y 668.
TEST_F(NewsKoukouResults, FieldPagesOfTheFourDates) {
  struct date_case {
    int kind, month, day;
    const char* check_heading;
    int heading_x;
    int hint_y;
    int stage_rows;
  } cases[] = {{0, 11, 5, "高校駅伝都道府県予選突破47校決定！！", 200, 688, 0},
               {2, 12, 5, "高校駅伝地区大会選考出場11校決定！！", 200, 668, 0},
               {1, 1, 5, "全国高校駅伝は校0100 2連覇達成！！", 200, 668, 7},
               {3, 3, 25, "春の高校居間駅伝は校0100", 200, 668, 6}};
  for (const date_case& c : cases) {
    SCOPED_TRACE(c.kind);
    no_results();
    for (int s = 0; s < TODOUFUKEN_COUNT; ++s) {  // the 47 prefectural winners: school s of prefecture s
      koukou_table[s].race_place_history[KRELAY_YOSENKOUKOU].place[0] = 0;
      koukou_table[s].race_place_history[KRELAY_YOSENKOUKOU].total[0] = 7200.0 + s;
    }
    for (int t = 0; t < TIKU_COUNT; ++t) {  // the 11 representatives: school 47 + t of prefecture t, region t
      koukou_table[47 + t].tiku_representative = 1;
      koukou_table[47 + t].race_place_history[KRELAY_TIKUTAIKAI].total[0] = 7300.0 + t;
    }
    // School 100 won the last two national editions, which gives a 2連覇 heading, but only the
    // latest spring edition, which gives a plain heading.
    koukou_table[100].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 0;
    koukou_table[100].race_place_history[KRELAY_EKIDENKOUKOU].place[1] = 0;
    koukou_table[100].race_place_history[KRELAY_EKIDENIMA].place[0] = 0;
    write_meet_file("ekidenkoukou", 2);
    write_meet_file("ekidenima", 2);
    game_month = c.month;
    game_day = c.day;
    fresh_window();
    news_screen();
    const Frame f = page();
    // The prefectural winners fill columns of 20 rows, 24 px apart from y 150 to 606, at x 10, 360
    // and 710. School 46 is row 6 of the third column: 150 + 6 × 24 = 294.
    at(f, c.check_heading, c.heading_x, 60);
    at(f, "↑↓で全体表示とあなたの高校の結果表示を切替", 100, c.hint_y);
    EXPECT_TRUE(starts(f, "※"));
    if (c.kind == 0) {
      at(f, "校0000", 10, 150);
      at(f, " 2時間00分00秒", 130, 150);
      at(f, "校0019", 10, 606);
      at(f, "校0020", 360, 150);
      at(f, "校0039", 360, 606);
      at(f, "校0040", 710, 150);
      at(f, "校0046", 710, 294);
      at(f, " 2時間00分46秒", 830, 294);
      at(f, "　さらに上位1/10までの順位だと10名声…10/10だと1名声を獲得、ただし最下位の方の端数の順位の学校は0名声", 0,
         668);
    } else if (c.kind == 2) {
      at(f, "校0047", 110, 150);
      at(f, "校0057", 110, 390);
      at(f, " 2時間01分50秒", 230, 390);
    } else {
      // Only the first ten places are listed, so place 11 from the file is not drawn.
      at(f, " 1位　校0100　 2時間00分00秒 ※大会新", 2, 150);
      at(f, "10位　校0109　 2時間09分13秒", 2, 366);
      EXPECT_FALSE(f.has("11位　校0110　 2時間10分15秒"));
      at(f, "区間賞", 600, 130);
      at(f, " 3区　区間2(3)学校2　15分02秒 ※区間新", 500, 198);
      char last[64];
      // This builds the last stage row from write_meet_file's pattern: runner 区間k of 学校k, grade 1
      // + k % 3 and 900 + k seconds. It sits at y 150 + 24 × (stages − 1), with 7 stages for the
      // national meet and 6 for the spring meet.
      std::snprintf(last, sizeof last, "%2d区　区間%d(%d)学校%d　15分%02d秒", c.stage_rows, c.stage_rows - 1,
                    1 + (c.stage_rows - 1) % 3, c.stage_rows - 1, c.stage_rows - 1);
      at(f, last, 500, 150 + 24 * (c.stage_rows - 1));
      // No row is drawn for a stage past the meet's stage count.
      EXPECT_FALSE(starts(f, c.stage_rows == 7 ? " 8区" : " 7区"));
    }
  }
}

TEST_F(NewsKoukouResults, OwnSchoolPageAndWhatThePagesDoWithoutTheirFiles) {
  struct own_case {
    int kind, month, day, krelay;
    const char* folder;
    const char* heading;
    int stage_rows;
  } cases[] = {
      {1, 1, 5, KRELAY_EKIDENKOUKOU, "ekidenkoukou", "2年全国高校駅伝  校0000 結果概要", 7},
      {3, 3, 25, KRELAY_EKIDENIMA, "ekidenima", "2年春の高校居間駅伝  校0000 結果概要", 6},
      {0, 11, 5, KRELAY_YOSENKOUKOU, "yosenkoukou", "2年高校駅伝県00予選  校0000 結果概要", 7},
  };
  for (const own_case& c : cases) {
    SCOPED_TRACE(c.kind);
    no_results();
    copy_name(todoufuken_table[0].name, "県00");
    player_koukou = 0;
    // A place in this year's history marks the player's school as having run. The drawn place of 5
    // comes from the file, not from this value.
    koukou_table[0].race_place_history[c.krelay].place[0] = 4;
    write_school_file(c.folder, 0, 2);
    game_month = c.month;
    game_day = c.day;
    // Setting the flag opens the screen on the player's school page.
    game_flags[GF_RESULT_PAGE2] = 1;
    fresh_window();
    news_screen();
    const Frame f = page();
    at(f, c.heading, 300, 160);
    at(f, "総合 5位 2時間03分04秒", 300, 180);
    at(f, "通過順位　選手名(学年)　区間順位　区間走破タイム", 300, 210);
    at(f, " 1区", 300, 240);
    at(f, " 1位", 350, 240);
    at(f, "走者0(1)", 400, 240);
    at(f, " 2位", 550, 240);
    // The stage time is drawn in hours, minutes and seconds: 1000 s becomes 0時間16分40秒. Rows are 30
    // px apart, from y 240.
    at(f, "0時間16分40秒", 600, 240);
    char last[16];
    std::snprintf(last, sizeof last, "%2d区", c.stage_rows);
    at(f, last, 300, 240 + 30 * (c.stage_rows - 1));
    std::snprintf(last, sizeof last, "%2d区", c.stage_rows + 1);
    EXPECT_FALSE(f.has(last));
  }

  // the player's school did not reach the regional meet: the fame note and the hint only
  no_results();
  // The file exists, but no regional place is set, so the own page shows only its notes.
  write_school_file("tikutaikai", 0, 2);
  game_month = 12;
  game_day = 5;
  game_flags[GF_RESULT_PAGE2] = 1;
  fresh_window();
  news_screen();
  Frame f = page();
  EXPECT_FALSE(starts(f, "総合"));
  EXPECT_FALSE(f.has("結果概要"));
  at(f, "※各地区1位は100名声、2位50名声、3位30名声を獲得", 0, 648);
  at(f, "↑↓で全体表示とあなたの高校の結果表示を切替", 100, 668);

  // missing files: no rows and no year 0, on either page
  no_results();
  // The national place is set, so the screen needs the files, which are removed here. The "0年"
  // check catches a heading drawn from year data that was never read.
  koukou_table[0].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 0;
  game_remove("data/kako/ekidenkoukou/last_gaiyou_zenkoku.dat");
  game_remove("data/kako/ekidenkoukou/last_gaiyou_koukougoto0.dat");
  game_month = 1;
  game_day = 5;
  for (int page2 = 0; page2 < 2; ++page2) {
    game_flags[GF_RESULT_PAGE2] = page2;
    fresh_window();
    news_screen();
    f = page();
    EXPECT_FALSE(starts(f, " 1位"));
    EXPECT_FALSE(f.has("区間賞"));
    EXPECT_FALSE(starts(f, "0年"));
    EXPECT_FALSE(starts(f, "総合"));
    at(f, "↑↓で全体表示とあなたの高校の結果表示を切替", 100, 668);
  }
}

TEST_F(NewsKoukouResults, AMeetNotRunThisYearShowsNoneOfLastYearsRows) {
  // last year's summary files are there, but nobody holds this year's place
  // of the national or spring meet (the meet was skipped or had no field)
  for (const int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    no_results();
    // Only place[1], the previous edition, is held, while this year's place[0] stays NOT_RUN. The
    // files written next therefore belong to a meet that was not run this year.
    koukou_table[100].race_place_history[KRELAY_EKIDENKOUKOU].place[1] = 0;
    koukou_table[100].race_place_history[KRELAY_EKIDENIMA].place[1] = 0;
    write_meet_file("ekidenkoukou", 1);
    write_meet_file("ekidenima", 1);
    game_month = kind == 1 ? 1 : 3;
    game_day = kind == 1 ? 5 : 25;
    fresh_window();
    news_screen();
    const Frame f = page();
    EXPECT_FALSE(starts(f, " 1位"));
    EXPECT_FALSE(f.has("区間賞"));
    EXPECT_FALSE(starts(f, kind == 1 ? "全国高校駅伝は" : "春の高校居間駅伝は"));
    at(f, "↑↓で全体表示とあなたの高校の結果表示を切替", 100, 668);
  }
}

TEST_F(NewsKoukouResults, SummaryFilesAreReadOncePerVisit) {
  no_results();
  koukou_table[100].race_place_history[KRELAY_EKIDENIMA].place[0] = 0;
  write_meet_file("ekidenima", 2);
  game_month = 3;
  game_day = 25;
  game_flags[GF_RESULT_PAGE2] = 0;
  fresh_window();
  wait_text("区間賞");
  // The file is removed from inside the screen's run, after the first page was drawn. A reread on
  // Down or Up would then find nothing.
  call([] { game_remove("data/kako/ekidenima/last_gaiyou_zenkoku.dat"); });
  key(DIK_DOWN);
  wait_pumps(5);
  key(DIK_UP);
  wait_pumps(5);
  // The steps set up above are played while news_screen runs. Frames are checked only after it
  // returns.
  run_screen(news_screen);
  // the page drawn again in the same visit still has the rows read at its start
  const Frame* again = last_frame_with("区間賞");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->has(" 1位　校0100　 2時間00分00秒 ※大会新"));
  // Down then Up brings the screen back to the whole-field page.
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 0);
}
