// The result sections of the news page: the league's interim and final
// standings, the two qualifiers, the three university relays with their
// own-university page read from the previous-edition file, and the result
// summary of one university over an edition's tables.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "kit/gamefs.h"
#include "race_tools/result_summary.h"
#include "screens/news.h"
#include "screens/news_results.h"
#include "screens_fixture.h"
#include "univ_ekiden/relay.h"
#include "univ_replay/last_results.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

// Every result of the university races cleared: no place, no entry, no time.
void clear_results() {
  for (univ_rec& u : univ_table) {
    for (race_place_history_entry& h : u.race_place_history) {
      for (int32_t& p : h.place) p = NOT_RUN;
      for (double& t : h.total) t = NO_RACE_TIME_F;
    }
    u.in_ekiden01 = u.in_ekiden10 = u.in_ekiden11 = 0;
    for (auto& stage : u.row_times)
      for (double& t : stage) t = NO_RACE_TIME_F;
  }
  for (senshu_univ_rec& r : senshu_univ_table) {
    for (univ_race_history_entry& h : r.race_history)
      for (int g = 0; g < 4; ++g) {
        h.place[g] = NOT_RUN;
        h.time[g] = NO_RACE_TIME_F;
        h.stage_or_entry[g] = NOT_RUN;
      }
    std::memset(r.record_dates, 0, sizeof r.record_dates);
    std::memset(r.stage_times, 0, sizeof r.stage_times);
  }
  std::memset(meisei_points, 0, sizeof meisei_points);
  std::memset(kukan_shin_flags, 0, sizeof kukan_shin_flags);
  std::memset(course_rows, 0, sizeof course_rows);
  taikai_shin_flag = 0;
  game_flags[GF_RESULT_PAGE2] = 0;
  ekiden01_result_view = 0;
}

void set_place(int kind, int u, std::initializer_list<int32_t> places, double total) {
  int k = 0;
  for (int32_t p : places) univ_table[u].race_place_history[kind].place[k++] = p;
  univ_table[u].race_place_history[kind].total[0] = total;
}

// A runner's relay result at his grade: stage, stage place, stage time.
void set_runner(int id, int kind, int32_t stage, int32_t place, double time) {
  senshu_univ_rec& r = senshu_univ_table[id];
  relay_set_entry(r, kind, stage);
  *relay_place_slot(r, kind) = place;
  *relay_time_slot(r, kind) = time;
}

const Text* text_at(const Frame& f, const std::string& text, int x, int y) {
  for (const Text& t : f.texts)
    if (t.text == text && t.x == x && t.y == y) return &t;
  ADD_FAILURE() << utf8(text.c_str()) << " not at (" << x << ", " << y << ")\n" << f.dump();
  return nullptr;
}

bool has_text_starting(const Frame& f, const std::string& prefix) {
  for (const Text& t : f.texts)
    if (t.text.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

uint32_t dim_pixel() { return 0x646464; }

}  // namespace

using NewsResults = ScreensTest;

// ---- the league -------------------------------------------------------------------------

TEST_F(NewsResults, LeagueInterimStandingsShareTiedPlacesAndStoreThem) {
  clear_results();
  for (int u = 0; u < UNIV_COUNT; ++u) {
    game_flags[GF_TAIKOUSEN_DIVISION + u] = u / 10 + 1;
    game_flags[GF_TAIKOUSEN_POINTS + u] = 0;
    game_flags[GF_TAIKOUSEN_PLACE + u] = 99;
  }
  // Division 1: 12, 10, 10, 5 points, the rest without a score. Division 3 holds u 20..29.
  const int points[][2] = {{0, 10}, {1, 12}, {2, 10}, {3, 5}, {25, 7}};
  for (const auto& p : points) game_flags[GF_TAIKOUSEN_POINTS + p[0]] = p[1];
  game_month = 5;
  game_day = 15;
  news_screen();
  Frame f = page();
  text_at(f, "大学対校戦途中経過", 300, 60);
  text_at(f, "各種目1位を8点、2位を7点、3位は6…8位1点で計算しています", 2, 645);
  struct row { int u, place, k; };
  const row division1[] = {{1, 1, 0}, {0, 2, 1}, {2, 2, 2}, {3, 4, 3}, {4, 5, 4}, {9, 5, 9}};
  for (const row& r : division1) {
    SCOPED_TRACE(r.u);
    EXPECT_EQ(game_flags[GF_TAIKOUSEN_PLACE + r.u], r.place);
    text_at(f, fmt("%2d位", r.place), 10, 120 + 20 * r.k);
    text_at(f, fmt("東西%02d", r.u), 50, 120 + 20 * r.k);
    text_at(f, fmt("%2d点", game_flags[GF_TAIKOUSEN_POINTS + r.u]), 170, 120 + 20 * r.k);
  }
  // Division 3 (x 10, y 390): the scorer first, the other nine share place 2.
  text_at(f, "対校戦3部", 10, 370);
  text_at(f, "東西25", 50, 390);
  text_at(f, "東西20", 50, 410);
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_PLACE + 25], 1);
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_PLACE + 29], 2);
  text_at(f, "対校戦2部", 510, 100);
  text_at(f, "対校戦4部", 510, 370);

  // 25 May draws again and stores again.
  game_flags[GF_TAIKOUSEN_POINTS + 3] = 30;
  game_day = 25;
  fresh_window();
  news_screen();
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_PLACE + 3], 1);
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_PLACE + 1], 2);

  // Divisions not all complete (a university without one, though university 0
  // has one): no standings and nothing stored.
  game_flags[GF_TAIKOUSEN_DIVISION + 17] = 0;
  game_flags[GF_TAIKOUSEN_PLACE + 3] = 99;
  fresh_window();
  news_screen();
  f = page();
  EXPECT_FALSE(f.has("大学対校戦途中経過"));
  EXPECT_FALSE(f.has("対校戦1部"));
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_PLACE + 3], 99);
}

TEST_F(NewsResults, LeagueFinalStandingsByStoredPlaceWithDividingLines) {
  clear_results();
  for (int u = 0; u < UNIV_COUNT; ++u) {
    game_flags[GF_TAIKOUSEN_LAST_DIVISION + u] = u / 10 + 1;
    game_flags[GF_TAIKOUSEN_LAST_PLACE + u] = 10 - u % 10;  // each block in reverse id order
    game_flags[GF_TAIKOUSEN_LAST_POINTS + u] = 5;           // equal points: the stored places hold
  }
  game_month = 6;
  game_day = 5;
  news_screen();
  Frame f = page();
  text_at(f, "大学対校戦総合成績発表！！", 300, 60);
  text_at(f, " 1位", 10, 120);
  text_at(f, "東西09", 50, 120);
  text_at(f, "東西00", 50, 300);
  text_at(f, " 5点", 170, 300);
  text_at(f, "東西19", 550, 120);
  text_at(f, "東西30", 550, 570);
  text_at(f, "上位2チームは昇格、下位2チームは降格です", 2, 625);
  text_at(f, "各種目1位を8点、2位を7点、3位は6…8位1点で計算しています", 2, 645);
  text_at(f, "同点の場合は抽選で順位を決定しました　　　1部所属の8位までの学校のみ名声を得られます", 2, 665);
  text_at(f, "1部1位の学校は150名声、2位は100、3位は80、4位は50、5位は40、6位は30、7位は20、8位は10名声を獲得", 2,
          685);
  // The six dividing lines: promotion below 2nd in divisions 2..4, relegation below 8th in 1..3.
  EXPECT_EQ(f.lines >= 6, true);
  const int drawn[][2] = {{510, 158}, {10, 428}, {510, 428}, {10, 278}, {510, 278}, {10, 548}};
  for (const auto& p : drawn) EXPECT_EQ(pixel(p[0] + 100, p[1]), dim_pixel()) << p[0] << "," << p[1];
  const int not_drawn[][2] = {{10, 158}, {510, 548}};  // no promotion out of 1, no relegation out of 4
  for (const auto& p : not_drawn) EXPECT_NE(pixel(p[0] + 100, p[1]), dim_pixel()) << p[0] << "," << p[1];

  // A division of eleven: no standings.
  game_flags[GF_TAIKOUSEN_LAST_DIVISION + 39] = 3;
  fresh_window();
  news_screen();
  f = page();
  EXPECT_FALSE(f.has("大学対校戦総合成績発表！！"));
  EXPECT_FALSE(f.has("上位2チームは昇格、下位2チームは降格です"));
}

// ---- the qualifiers ---------------------------------------------------------------------

TEST_F(NewsResults, NovemberQualifierSevenThroughAndTheNextInLine) {
  clear_results();
  // Places 0..7 held by universities 10..17 except place 3, which nobody holds;
  // university 30 shares place 0 with 10 and is not shown (the lowest id is).
  for (int p = 0; p <= 7; ++p)
    if (p != 3) set_place(URACE_YOSEN11, 10 + p, {p}, 10925.9 + 60 * p);
  set_place(URACE_YOSEN11, 30, {0}, 1);
  set_place(URACE_YOSEN11, 20, {8}, 20000);
  game_month = 6;
  game_day = 25;
  news_screen();
  const Frame f = page();
  const Text* title = text_at(f, "11月駅伝予選突破7校決定！！", 300, 60);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font_size, 40);
  text_at(f, "通過  1位　東西10", 200, 150);
  text_at(f, " 3時間02分05秒", 450, 150);
  text_at(f, "通過  7位　東西16", 200, 294);
  text_at(f, "次点  8位　東西17", 200, 318);
  text_at(f, " 3時間09分05秒", 450, 318);
  EXPECT_FALSE(has_text_starting(f, "通過  4位"));
  EXPECT_FALSE(f.has("東西30"));
  EXPECT_FALSE(f.has("東西20"));
}

TEST_F(NewsResults, NewYearQualifierPagesOfPlacesAndOwnRunners) {
  clear_results();
  for (int p = 0; p < 30; ++p) set_place(URACE_YOSEN01, 39 - p, {p}, 36000 + p);
  // Runners of the qualifier (grade 4 ids 0..399, grade 3 from 400): the
  // player's university 0 has ids 0, 40, 440; others share the order.
  struct entrant { int id; double time; int pb_year, pb_month, pb_day; };
  const entrant entrants[] = {
      {1, 3700, 0, 0, 0},    {0, 3800, 3, 10, 15},  // place 2, a best set on the day: ※PB
      {2, 3800, 0, 0, 0},    {440, 3900.7, 3, 6, 15},  // place 4, best from June: no ※PB
      {40, 3600, 2, 10, 15},                         // place 1, best from last year's race: no ※PB
      {81, 3650, 0, 0, 0},
  };
  for (const entrant& e : entrants) {
    senshu_univ_rec& r = senshu_univ_table[e.id];
    r.race_history[URACE_YOSEN01].stage_or_entry[r.grade - 1] = 0;
    r.race_history[URACE_YOSEN01].time[r.grade - 1] = e.time;
    r.record_dates[2][0] = e.pb_year;
    r.record_dates[2][1] = e.pb_month;
    r.record_dates[2][2] = e.pb_day;
  }
  // Entered at another grade only: not in this year's race.
  senshu_univ_table[120].race_history[URACE_YOSEN01].stage_or_entry[0] = 0;
  senshu_univ_table[120].race_history[URACE_YOSEN01].time[0] = 1;
  game_year = 3;
  game_month = 10;
  game_day = 25;
  news_screen();
  Frame f = page();
  text_at(f, "正月駅伝予選会突破10校決定！！", 200, 60);
  text_at(f, "通過  1位　東西39", 10, 150);
  text_at(f, "10時間00分00秒", 260, 150);
  text_at(f, "通過 10位　東西30", 10, 366);
  text_at(f, "11位　東西29", 510, 150);
  text_at(f, "30位　東西10", 510, 606);
  text_at(f, "10時間00分29秒", 720, 606);
  text_at(f, "↑↓で全体表示とあなたの大学の結果表示を切替", 100, 668);
  EXPECT_FALSE(f.has("31位"));

  game_flags[GF_RESULT_PAGE2] = 1;
  fresh_window();
  news_screen();
  f = page();
  text_at(f, "あなたの大学　東西00の選手の結果", 510, 50);
  const struct { const char* place; const char* name; const char* time; bool pb; } rows[] = {
      {"   1位", "走者0040(4)", "60分00秒", false},
      {"   4位", "走者0000(4)", "63分20秒", true},
      {"   6位", "走者0440(3)", "65分00秒", false},
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const int y = 80 + 24 * k;
    text_at(f, rows[k].place, 510, y);
    text_at(f, rows[k].name, 580, y);
    text_at(f, rows[k].time, 710, y);
    bool pb = false;
    for (const Text& t : f.texts) pb |= t.text == "※PB" && t.x == 790 && t.y == y;
    EXPECT_EQ(pb, rows[k].pb);
  }
  EXPECT_FALSE(f.has("走者0120"));
  EXPECT_FALSE(f.has("正月駅伝予選会突破10校決定！！"));
  text_at(f, "↑↓で全体表示とあなたの大学の結果表示を切替", 100, 668);
}

// ---- the university relays: first pages -----------------------------------------------------

TEST_F(NewsResults, RelayWinnerHeadings) {
  struct heading_case {
    const char* name;
    int month, kind;
    std::vector<int32_t> winner_history;  // places of university 3 in the relay, newest first
    int won_october, won_november;        // university 3 won this season's October / November relay
    const char* text;                     // nullptr: no heading
    int x;
  };
  std::vector<int32_t> hundred(100, 0);
  const heading_case cases[] = {
      {"October, first win", 10, URACE_EKIDEN10, {0, 2}, 1, 0, "10月駅伝は東西03", 300},
      {"October, five in a row", 10, URACE_EKIDEN10, {0, 0, 0, 0, 0, 1}, 1, 0, "10月駅伝は東西03 5連覇達成！！", 200},
      {"October, a hundred in a row", 10, URACE_EKIDEN10, hundred, 1, 0, "10月駅伝は東西03 100連覇達成！！", 200},
      {"November, won the edition before too: the double crown first", 11, URACE_EKIDEN11, {0, 0}, 1, 1,
       "11月駅伝も東西03　10月駅伝との2冠達成！！", 50},
      {"November, did not run the edition before", 11, URACE_EKIDEN11, {0, -1}, 0, 1, "11月駅伝は東西03", 300},
      {"November, two in a row", 11, URACE_EKIDEN11, {0, 0, 4}, 0, 1, "11月駅伝は東西03 2連覇達成！！", 200},
      {"New Year after October and November", 1, URACE_EKIDEN01, {0, 0, 0}, 1, 1, "正月駅伝も東西03　今年度駅伝3冠達成！！！！",
       0},
      {"New Year after October only: the streak", 1, URACE_EKIDEN01, {0, 0, 3}, 1, 0, "正月駅伝は東西03 2連覇達成！！", 200},
      {"no winner", 1, URACE_EKIDEN01, {1, 0}, 0, 0, nullptr, 0},
  };
  for (const heading_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_results();
    int k = 0;
    for (int32_t p : c.winner_history) univ_table[3].race_place_history[c.kind].place[k++] = p;
    if (c.kind != URACE_EKIDEN10) set_place(URACE_EKIDEN10, 3, {c.won_october ? 0 : 1}, 1);
    if (c.kind != URACE_EKIDEN11) set_place(URACE_EKIDEN11, 3, {c.won_november ? 0 : 1}, 1);
    set_place(c.kind, 9, {0}, 1);  // a second university with place 0: the lowest id wins
    if (!c.text) set_place(c.kind, 9, {1}, 1);
    game_month = c.month;
    game_day = 15;
    fresh_window();
    news_screen();
    const Frame f = page();
    bool any_heading = false;
    for (const Text& t : f.texts) any_heading |= t.y == 60 && t.font_size == 40;
    if (!c.text) {
      EXPECT_FALSE(any_heading) << f.dump();
      EXPECT_EQ(news_relay_heading(c.month == 1 ? 1 : c.month).kind, NEWS_HEADING_NONE);
      continue;
    }
    const Text* t = text_at(f, c.text, c.x, 60);
    if (t) {
      EXPECT_EQ(t->font_size, 40);
    }
  }
}

TEST_F(NewsResults, RelayFirstPagesOrderFameSeedsAndStagePrizes) {
  struct page_case {
    int month, kind, listed, stages;
    int seed_y;               // 0: no seed line
    const char* seed_text;
    const char* hint;
    int hint_x;
  };
  const page_case cases[] = {
      {10, URACE_EKIDEN10, 10, 6, 0, nullptr, "↑↓で全体表示とあなたの大学の結果表示を切替", 100},
      {11, URACE_EKIDEN11, 15, 8, 338, "上位8チームには来年のシード権が与えられました。",
       "↑↓で全体表示とあなたの大学の結果表示を切替", 100},
      {1, URACE_EKIDEN01, 20, 10, 386, "上位10チームには来年のシード権と10月駅伝の出場権が与えられました。",
       "↑↓で区間賞も含めた概要表示と前後半別成績と自分の学校の成績表示の切替", 2},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.month);
    clear_results();
    // Universities 0..listed in places, except the place after the first, which
    // nobody holds; one more university behind the listed ones.
    for (int j = 0; j <= c.listed; ++j)
      if (j != 1) set_place(c.kind, 20 - j, {j}, 10925.9 + j);
    for (int j = 0; j < 40; ++j) meisei_points[j] = 300 - j;
    taikai_shin_flag = 1;
    // Stage prizes: stage 1 has two winners (the lower id is shown), stage 2 a
    // new stage record, stage 3 nobody with place 0, the last stage a winner.
    set_runner(85, c.kind, 0, 0, 1805.9);
    set_runner(45, c.kind, 0, 0, 1805.9);
    set_runner(446, c.kind, 1, 0, 3599);
    set_runner(7, c.kind, 2, 1, 900);
    set_runner(12, c.kind, c.stages - 1, 0, 600);
    set_runner(13, c.kind, c.stages, 0, 600);  // a stage the relay does not have
    kukan_shin_flags[1] = 1;
    game_month = c.month;
    game_day = 15;
    fresh_window();
    news_screen();
    const Frame f = page();
    text_at(f, " 1位　東西20　 3時間02分05秒 +300名声 ※大会新", 2, 150);
    EXPECT_FALSE(has_text_starting(f, " 2位"));
    text_at(f, fmt("%2d位　東西%02d　 3時間02分%02d秒 +%d名声", c.listed, 20 - (c.listed - 1), 5 + c.listed - 1,
                   300 - (c.listed - 1)),
            2, 150 + 24 * (c.listed - 1));
    EXPECT_FALSE(has_text_starting(f, fmt("%2d位", c.listed + 1)));
    text_at(f, "区間賞", 600, 130);
    text_at(f, " 1区　走者0045(4)東西05　30分05秒 +293名声", 500, 150);
    text_at(f, " 2区　走者0446(3)東西06　59分59秒 +293名声 ※区間新", 500, 174);
    EXPECT_FALSE(has_text_starting(f, " 3区"));
    text_at(f, fmt("%2d区　走者0012(4)東西12　10分00秒 +293名声", c.stages), 500, 150 + 24 * (c.stages - 1));
    EXPECT_FALSE(has_text_starting(f, fmt("%2d区", c.stages + 1)));
    text_at(f, c.hint, c.hint_x, 668);
    if (c.seed_text) {
      text_at(f, c.seed_text, 2, 650);
      EXPECT_EQ(pixel(200, c.seed_y), dim_pixel());
    } else {
      EXPECT_FALSE(f.has("シード権"));
    }
  }
}

TEST_F(NewsResults, RelayWithoutTeamsLeavesThePageEmpty) {
  clear_results();
  game_month = 11;
  game_day = 15;
  news_screen();
  const Frame f = page();
  for (const Text& t : f.texts) EXPECT_FALSE(t.y == 60 && t.font_size == 40) << t.utf8();
  EXPECT_FALSE(has_text_starting(f, " 1位"));
  text_at(f, "区間賞", 600, 130);
  text_at(f, "↑↓で全体表示とあなたの大学の結果表示を切替", 100, 668);
}

TEST_F(NewsResults, NewYearHalfCourseStandings) {
  clear_results();
  // Four universities ran; one row per stage (the rows beyond course_rows do not count).
  const double first[4] = {100, 80, 80, 90};  // sums 500, 400, 400, 450: 1 and 2 tie, 1 first
  const double second[4] = {50, 60, 40, 60};  // sums 250, 300, 200, 300
  for (int u = 0; u < 4; ++u) {
    set_place(URACE_EKIDEN01, u, {u}, 1000.0 * (u + 1));
    univ_table[u].in_ekiden01 = 1;
    for (int s = 0; s < 10; ++s) {
      univ_table[u].row_times[s][0] = s < 5 ? first[u] : second[u];
      univ_table[u].row_times[s][1] = 5000;
    }
  }
  for (int u = 4; u < UNIV_COUNT; ++u)  // did not run: whatever their rows hold, they come last
    for (int s = 0; s < 10; ++s) univ_table[u].row_times[s][0] = 1;
  for (int s = 0; s < 10; ++s) course_rows[s] = 1;
  // Down from the own page (view 2) wraps to the overview, Down again turns
  // to the halves. The player's university did not run: its page needs no file.
  player_univ = 5;
  ekiden01_result_view = 2;
  game_month = 1;
  game_day = 15;
  wait_pumps(3);
  key(DIK_DOWN);
  wait_pumps(3);
  key(DIK_DOWN);
  wait_pumps(3);
  run_screen(news_screen);
  EXPECT_EQ(ekiden01_result_view, 1);
  ASSERT_GE(frames().size(), 3u);
  const Frame& overview = frames()[frames().size() - 2];
  text_at(overview, "区間賞", 600, 130);
  text_at(overview, " 1位　東西00　 0時間16分40秒 +0名声", 2, 150);
  const Frame f = page();
  text_at(f, " 1位 東西00  0時間16分40秒", 2, 150);
  text_at(f, " 4位 東西03  1時間06分40秒", 2, 222);
  text_at(f, "前半区間(1～5区)成績", 370, 130);
  text_at(f, " 1位 東西01  0時間06分40秒", 370, 150);
  text_at(f, " 2位 東西02  0時間06分40秒", 370, 174);
  text_at(f, " 3位 東西03  0時間07分30秒", 370, 198);
  text_at(f, " 4位 東西00  0時間08分20秒", 370, 222);
  text_at(f, "後半区間(6～10区)成績", 700, 130);
  text_at(f, " 1位 東西02  0時間03分20秒", 700, 150);
  text_at(f, " 2位 東西00  0時間04分10秒", 700, 174);
  text_at(f, " 3位 東西01  0時間05分00秒", 700, 198);
  text_at(f, " 4位 東西03  0時間05分00秒", 700, 222);
  for (const Text& t : f.texts) EXPECT_FALSE(t.y == 246 && (t.x == 370 || t.x == 700)) << t.utf8();
  for (const Text& t : f.texts) EXPECT_NE(t.text, std::string("区間賞")) << "no stage prizes in this view";
  EXPECT_FALSE(f.has("名声"));
  EXPECT_EQ(news_half_course_key(4, 0, 4), NOT_RUNNING_KEY);
}

// ---- the own university: the result summary ---------------------------------------------

namespace {

// Ten universities ran the October relay, 6 stages of 2 rows: university u's
// runner on stage k is id 40 k + u with 100 + u seconds a row. University 0
// runs 200 s rows on stage 1 and 10 s rows on stage 2, 100 s rows after;
// its stage-4 runner is id 520 (a third-year), tied on time with university
// 1's runner; it has no runner on stage 6.
int32_t g_rows[MAX_STAGES];

void october_relay() {
  clear_results();
  for (int s = 0; s < MAX_STAGES; ++s) g_rows[s] = s < 6 ? 2 : 0;
  for (int u = 0; u < 10; ++u) {
    univ_table[u].in_ekiden10 = 1;
    set_place(URACE_EKIDEN10, u, {u}, 1200 + u);
    for (int k = 0; k < 6; ++k) {
      const double row = u != 0 ? 100 + u : k == 0 ? 200 : k == 1 ? 10 : 100;
      univ_table[u].row_times[k][0] = univ_table[u].row_times[k][1] = row;
      const int id = u == 0 && k == 3 ? 520 : 40 * k + u;
      if (u == 0 && k == 5) continue;
      senshu_univ_rec& r = senshu_univ_table[id];
      set_runner(id, URACE_EKIDEN10, k, 0, 2 * row);
      r.stage_times[r.grade - 1][0] = r.stage_times[r.grade - 1][1] = row;
      r.stage_times[r.grade - 1][2] = 5000;  // beyond the stage's rows
    }
  }
  senshu_univ_rec& tied = senshu_univ_table[121];  // university 1, stage 4: 200 s like 520
  tied.stage_times[tied.grade - 1][0] = tied.stage_times[tied.grade - 1][1] = 100;
  std::memcpy(course_rows, g_rows, sizeof course_rows);
  race_stage_count = 6;
}

struct summary_row {
  int passing;  // 1-based as drawn
  const char* runner;  // nullptr: no runner of the university on the stage
  int stage_place;
  const char* time;
};

void expect_summary_rows(const Frame& f, int y0, const std::vector<summary_row>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const int y = y0 + 260 + 30 * static_cast<int>(i);
    text_at(f, fmt("%2d区", static_cast<int>(i) + 1), 200, y);
    text_at(f, fmt("%2d位", rows[i].passing), 250, y);
    if (!rows[i].runner) {
      for (const Text& t : f.texts) EXPECT_FALSE(t.y == y && t.x >= 300) << t.utf8();
      continue;
    }
    text_at(f, rows[i].runner, 300, y);
    text_at(f, fmt("%2d位", rows[i].stage_place), 450, y);
    text_at(f, rows[i].time, 500, y);
  }
}

const std::vector<summary_row> g_own_rows = {
    {10, "走者0000(4)", 10, "0時間06分40秒"}, {5, "走者0040(4)", 1, "0時間00分20秒"},
    {4, "走者0080(4)", 1, "0時間03分20秒"},   {3, "走者0520(3)", 2, "0時間03分20秒"},
    {2, "走者0160(4)", 1, "0時間03分20秒"},   {2, nullptr, 0, nullptr},
};

int frames_with(const char* text) {
  int n = 0;
  for (const Frame& f : frames()) n += f.has(text) ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(NewsResults, ResultSummaryOfOneUniversity) {
  october_relay();
  const relay_summary_source src{7, 6, g_rows, univ_table, senshu_univ_table};
  struct summary_case {
    const char* name;
    int univ, stages;
    int final_place;
    double total;
    std::vector<int> passing;          // 0-based after each stage
    std::vector<int> runner_slots;     // -1: none
    std::vector<int> stage_places;
  };
  const summary_case cases[] = {
      {"passing places with ties by id, a tie on stage time by slot, a stage without a runner", 0, 6, 1, 1220,
       {9, 4, 3, 2, 1, 1}, {0, 40, 80, 520, 160, -1}, {9, 0, 0, 1, 0, -1}},
      {"the fastest university", 1, 6, 0, 1212, {0, 0, 0, 0, 0, 0}, {1, 41, 81, 121, 161, 201}, {0, 1, 1, 0, 1, 0}},
      // University 20 did not run: behind every participant, then by id among the others.
      {"a university not in the race", 20, 6, 20, 360001 + 12 * NO_RACE_TIME_F, {20, 20, 20, 20, 20, 20},
       {-1, -1, -1, -1, -1, -1}, {}},
  };
  for (const summary_case& c : cases) {
    SCOPED_TRACE(c.name);
    relay_summary s;
    ASSERT_TRUE(relay_summary_compute(src, c.univ, 10, s));
    EXPECT_EQ(s.year, 7);
    ASSERT_EQ(s.stage_count, c.stages);
    EXPECT_EQ(s.final_place, c.final_place);
    EXPECT_DOUBLE_EQ(s.total, c.total);
    for (int i = 0; i < c.stages; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(s.stages[i].passing_place, c.passing[i]);
      EXPECT_EQ(s.stages[i].runner_slot, c.runner_slots[i]);
      if (c.runner_slots[i] >= 0 && !c.stage_places.empty()) {
        EXPECT_EQ(s.stages[i].stage_place, c.stage_places[i]);
      }
    }
  }
  relay_summary s;
  EXPECT_FALSE(relay_summary_compute(src, 0, 101, s));  // the qualifiers have no summary
  EXPECT_FALSE(relay_summary_compute(src, 40, 10, s));

  // Drawn at an offset: every line 120 px lower; times cut to whole seconds.
  ASSERT_TRUE(relay_summary_compute(src, 0, 10, s));
  clear_frame();
  relay_summary_draw(s, "東西00", 10, 120);
  Frame f = page();
  text_at(f, "7年10月駅伝　東西00 結果概要", 300, 290);
  text_at(f, "総合 2位 0時間20分20秒", 200, 320);
  text_at(f, "通過順位　選手名(学年)　区間順位　区間走破タイム", 200, 350);
  expect_summary_rows(f, 120, g_own_rows);
  // One stage of one row: 3 h 2 min 5.9 s is shown as 3時間02分05秒.
  univ_table[0].row_times[0][0] = 10925.9;
  for (int u = 0; u < 10; ++u) univ_table[u].in_ekiden11 = 1;
  const int32_t one_row[MAX_STAGES] = {1};
  ASSERT_TRUE(relay_summary_compute({7, 1, one_row, univ_table, senshu_univ_table}, 0, 11, s));
  clear_frame();
  relay_summary_draw(s, "東西00", 11, 0);
  f = page();
  text_at(f, "7年11月駅伝　東西00 結果概要", 300, 170);
  text_at(f, "総合10位 3時間02分05秒", 200, 200);
}

TEST_F(NewsResults, OwnUniversityPageReadsTheFileOncePerVisit) {
  october_relay();
  game_year = 7;
  game_month = 10;
  game_day = 15;
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  game_make_dirs("data/kako/ekiden10");
  ASSERT_TRUE(write_last_dat(relay_ekiden10));
  game_year = 8;  // the summary shows the edition's year, the page the date's
  game_flags[GF_RESULT_PAGE2] = 1;
  // Entering on the own page reads the file; then the file goes, and Down and
  // Up redraw the overview and the own page from what was read.
  wait_pumps(3);
  call([this] { std::filesystem::remove(folder->file("data/kako/ekiden10/last.dat")); });
  key(DIK_DOWN);
  wait_pumps(3);
  key(DIK_UP);
  wait_pumps(3);
  const uint64_t presents = present_count();
  run_screen(news_screen);
  EXPECT_EQ(present_count() - presents, 3u);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);
  EXPECT_EQ(frames_with("7年10月駅伝　東西00 結果概要"), 2);
  EXPECT_EQ(frames_with("の読み込みに失敗"), 0);
  EXPECT_EQ(frames_with("区間賞"), 1);
  const Frame f = page();
  text_at(f, "7年10月駅伝　東西00 結果概要", 300, 170);
  text_at(f, "総合 2位 0時間20分20秒", 200, 200);
  expect_summary_rows(f, 0, g_own_rows);
  text_at(f, "↑↓で全体表示とあなたの大学の結果表示を切替", 100, 668);
}

TEST_F(NewsResults, OwnUniversityPageWithoutItsFileGoesOn) {
  struct file_case {
    const char* name;
    long long size;  // -1: no file
    bool player_ran;
    int messages;
  };
  const file_case cases[] = {
      {"missing file", -1, true, 1},
      {"wrong-sized file", 1000, true, 1},
      {"the player's university did not run: no file needed", -1, false, 0},
  };
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    october_relay();
    if (!c.player_ran) set_place(URACE_EKIDEN10, 0, {NOT_RUN}, NO_RACE_TIME_F);
    game_month = 11;
    game_day = 15;
    set_place(URACE_EKIDEN11, 0, {c.player_ran ? 3 : NOT_RUN}, 1);
    const std::string path = folder->file("data/kako/ekiden11/last.dat");
    std::filesystem::remove(path);
    if (c.size >= 0) qvtest::write_file(path, std::string(static_cast<size_t>(c.size), '\0'));
    game_flags[GF_RESULT_PAGE2] = 0;
    fresh_window();
    const char* fail = "data/kako/ekiden11/last.datの読み込みに失敗";
    wait_pumps(3);
    key(DIK_DOWN);
    if (c.messages) {
      wait_text(fail);
      key(DIK_SPACE);
    }
    wait_pumps(3);
    key(DIK_UP);
    wait_pumps(3);
    key(DIK_DOWN);
    wait_pumps(3);
    run_screen(news_screen);
    EXPECT_EQ(frames_with(fail), c.messages);
    if (c.messages) {
      const Frame* msg = first_frame_with(fail);
      ASSERT_NE(msg, nullptr);
      text_at(*msg, fail, 100, 100);
    }
    // The news went on: the own page drawn twice, empty apart from its lines.
    EXPECT_EQ(frames_with("↑↓で全体表示とあなたの大学の結果表示を切替"), 4);
    const Frame f = page();
    EXPECT_FALSE(f.has("結果概要"));
    EXPECT_FALSE(f.has("通過順位"));
    text_at(f, "↑↓で全体表示とあなたの大学の結果表示を切替", 100, 668);
    EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);
  }
}

// The New-Year relay's news page as a player sees it; with QV_NEWS_RESULTS_PNG
// set, the page is also written there as a picture (docs/news_results.png).
TEST_F(NewsResults, NewYearNewsPage) {
  clear_results();
  game_year = 12;
  game_month = 1;
  game_day = 15;
  std::string tenki;
  const int32_t day[5] = {12, 1, 5, 4, 2};  // 5 January: 極寒, 中風
  tenki.append(reinterpret_cast<const char*>(day), sizeof day);
  qvtest::write_file(folder->file("data/tenki/tenki.dat"), tenki);
  const int order[24] = {7, 2, 15, 0, 11, 4, 23, 9, 1, 30, 18, 5, 12, 27, 3, 21, 8, 36, 14, 6, 25, 33, 10, 19};
  for (int j = 0; j < 24; ++j) set_place(URACE_EKIDEN01, order[j], {j, j == 0 ? 0 : 3}, 39287.4 + 41.3 * j + 3.1 * j * j);
  set_place(URACE_EKIDEN01, 7, {0, 0, 0, 1}, 39287.4);
  const int fame[20] = {200, 150, 120, 100, 90, 80, 70, 60, 50, 40, 30, 25, 20, 15, 10, 8, 6, 4, 2, 1};
  for (int j = 0; j < 20; ++j) meisei_points[j] = fame[j];
  taikai_shin_flag = 1;
  const double stage_times[10] = {3752.8, 3901.2, 3843.6, 3790.1, 4412.9, 3588.7, 3795.5, 3802.4, 3861.0, 3923.3};
  for (int k = 0; k < 10; ++k) {
    const int u = order[(k * 3) % 8];
    set_runner(40 * (k % 9) + u + (k % 2) * 400, URACE_EKIDEN01, k, 0, stage_times[k]);
  }
  kukan_shin_flags[4] = 1;
  kukan_shin_flags[7] = 1;
  news_screen();
  const Frame f = page();
  text_at(f, "正月駅伝は東西07 3連覇達成！！", 200, 60);
  text_at(f, "開催日の天候　極寒", 0, 120);
  int rows = 0, prizes = 0;
  for (const Text& t : f.texts) {
    rows += t.x == 2 && t.y >= 150 && t.y < 630 && t.text.find("名声") != std::string::npos;
    prizes += t.x == 500 && t.y >= 150 && t.text.find("名声") != std::string::npos;
  }
  EXPECT_EQ(rows, 20);
  EXPECT_EQ(prizes, 10);
  if (const char* out = std::getenv("QV_NEWS_RESULTS_PNG")) {
    EXPECT_TRUE(save_png(out));
  }
}
