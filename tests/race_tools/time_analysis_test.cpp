// The stage time analysis over hand-written time-loss records and a hand-set
// view state (university and high school, live and previous edition), the
// speed and rank transition graphs as data, and the legend page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "page_text.h"
#include "race/race.h"
#include "race_kit.h"
#include "race_tools/time_analysis.h"
#include "race_view/race_view.h"
#include "test_support.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

using namespace kit_headless;

constexpr int CODE = 11;  // the November relay
constexpr const char* UNIV_FILE = "data/kako/ekiden11/eikyou.dat";
constexpr const char* UNIV_FILE2 = "data/kako/ekiden11/eikyou2.dat";
constexpr const char* NATIONAL_FILE = "data/kako/ekidenkoukou/eikyou.dat";

// Sets the value a sort column reads (0 the team, 1 run time, 2 raw time,
// 3..17 the terms in column order, 18 tenacity, 19 the correction sum through
// the uphill term).
void set_column(int id, int col, double v) {
  eikyou_rec& e = eikyou_table[id];
  double eikyou_rec::*const terms[15] = {
      &eikyou_rec::uphill, &eikyou_rec::downhill, &eikyou_rec::injury, &eikyou_rec::fatigue,
      &eikyou_rec::condition, &eikyou_rec::wind, &eikyou_rec::heat, &eikyou_rec::cold, &eikyou_rec::experience,
      &eikyou_rec::solo, &eikyou_rec::front_push, &eikyou_rec::fade_push, &eikyou_rec::pack,
      &eikyou_rec::fade_pack, &eikyou_rec::spurt};
  if (col == 0) e.team = static_cast<int32_t>(v);
  if (col == 1) e.run_time = v;
  if (col == 2) e.raw_time = v;
  if (col >= 3 && col <= 17) e.*terms[col - 3] = v;
  if (col == 18) eikyou2_table[id].tenacity_loss = v;
  if (col == 19) e.uphill = v;
}

class TimeAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::race_kit_start(0, 200000);
    record_frames(400);
    game_mode = MODE_RUNNING;
    std::memset(eikyou_table, 0, sizeof eikyou_table);
    std::memset(eikyou2_table, 0, sizeof eikyou2_table);
    for (eikyou_rec& e : eikyou_table) e.kukan = e.runner = -1;
    std::memset(univ_table, 0, sizeof univ_table);
    std::memset(last_univ_table, 0, sizeof last_univ_table);
    std::memset(senshu_univ_table, 0, sizeof senshu_univ_table);
    std::memset(last_senshu_univ_table, 0, sizeof last_senshu_univ_table);
    for (int u = 0; u < UNIV_COUNT; ++u) {
      name_to(univ_table[u].name, std::string("U").append(std::to_string(u)));
      name_to(last_univ_table[u].name, std::string("L").append(std::to_string(u)));
    }
    for (int u = 0; u < 4; ++u) univ_table[u].in_ekiden11 = last_univ_table[u].in_ekiden11 = 1;
    player_univ = 1;
    race_stage_count = last_race_stage_count = 6;
    for (int k = 0; k < MAX_STAGES; ++k) course_rows[k] = last_course_rows[k] = k < 6 ? 50 + k : 0;
    view_3d = 1;
    finished_count = 4;
    *view_slots_wide.finished_count = 0;
    analysis_stage = analysis_sort_column = analysis_scroll_x = analysis_page = 0;
    graph_main_runner = 0;
  }
  void TearDown() override { qvtest::race_kit_stop(); }

  // A runner's time-loss record on stage k: his team and the run and raw times.
  static void runner(int id, int team, int k, double run_time, const char* name = "R") {
    eikyou_rec& e = eikyou_table[id];
    e.runner = id;
    e.team = team;
    e.kukan = k;
    name_to(e.name, name);
    e.grade = 2;
    e.raw_time = e.run_time = run_time;
  }
  // The time-loss files as they stand in memory, written to the game folder.
  void write_files(bool second = true, const char* one = UNIV_FILE, const char* two = UNIV_FILE2) {
    qvtest::write_file(dir.file(one), std::string(reinterpret_cast<const char*>(eikyou_table), sizeof eikyou_table));
    if (second)
      qvtest::write_file(dir.file(two),
                         std::string(reinterpret_cast<const char*>(eikyou2_table), sizeof eikyou2_table));
  }
  // Runs a modal screen over a script on a fresh kit; the script's end closes the window.
  static void run(const std::function<void()>& screen, const std::function<void()>& script) {
    qvtest::race_kit_start(2, 200000);
    record_frames(400);
    script();
    screen();
    game_mode = MODE_RUNNING;
  }
  // A text on any page of the last run.
  static bool shown(const char* text) {
    for (const Frame& f : frames())
      if (f.has(text)) return true;
    return false;
  }
  // Rows of the table drawn last.
  static std::vector<int> rows() {
    std::vector<int> out;
    for (int r : analysis_row_runner)
      if (r >= 0) out.push_back(r);
    return out;
  }
  // A national high-school meet of 58 schools (ids 100..157), runner slot
  // 15 i + j holding runner 1000 + 15 i + j; the first runner of each school
  // ran stage 0 in (1000 + i) s.
  static void national_meet() {
    koukou_field_schools = 58;
    koukou_field_runners = 58 * 15;
    for (int i = 0; i < 58; ++i) {
      race_school_list[i] = 100 + i;
      name_to(koukou_table[100 + i].name, std::string("S").append(std::to_string(i)));
      for (int j = 0; j < 15; ++j) race_runner_list[15 * i + j] = 1000 + 15 * i + j;
      runner(1000 + 15 * i, 100 + i, 0, 1000 + i);
    }
    race_stage_count = 7;
    *view_slots_wide.finished_count = 58;
  }
  qvtest::game_dir dir{"qv_analysis"};
};

// ---- availability -----------------------------------------------------------------------------

// A stage shows once the rearmost running team has left it: in 3D it stands at
// position P - 1 of the order, in 2D at P - finished - 1; every stage once all
// have finished. The unavailable page keeps ← and →.
TEST_F(TimeAnalysis, AvailabilityFollowsTheRearmostRunningTeam) {
  for (int u = 0; u < 4; ++u) runner(10 + u, u, 1, 600 + u);
  const int32_t order[4] = {2, 0, 3, 1};
  std::copy(order, order + 4, univ_finish_order);
  team_stage_now[1] = 2;  // rearmost in 3D
  team_stage_now[3] = 1;  // rearmost in 2D with one finished
  struct row {
    int three_d, finished, stage;
    bool shown;
  };
  for (const row& c : {row{1, 0, 1, true}, row{1, 0, 2, false}, row{0, 1, 0, true}, row{0, 1, 1, false},
                       row{0, 4, 5, true}, row{1, 4, 3, true}}) {
    SCOPED_TRACE(testing::Message() << c.three_d << " " << c.finished << " " << c.stage);
    view_3d = c.three_d;
    finished_count = c.finished;
    analysis_stage = c.stage;
    univ_time_analysis_draw(CODE);
    EXPECT_EQ(!c.shown, page().has("分析画面は全員が走り終わった区間でないと表示できません"));
    EXPECT_EQ(c.shown && c.stage == 1 ? 4u : 0u, rows().size());
  }
  // ← and → on the unavailable page
  view_3d = 1;
  finished_count = 0;
  analysis_stage = 2;
  write_files();
  run([] { univ_time_analysis_view(CODE); }, [] {
    key(DIK_LEFT);
    wait_pumps(2);
  });
  EXPECT_EQ(analysis_stage, 1);
  EXPECT_EQ(rows().size(), 4u);
  run([] { univ_time_analysis_view(CODE); }, [] {
    key(DIK_RIGHT);
    key(DIK_RIGHT);
  });
  EXPECT_EQ(analysis_stage, 3);
  // high school: the slot at position N - 1 of the view's order
  national_meet();
  *view_slots_wide.finished_count = 3;
  view_slots_wide.order[57] = 12;
  view_slots_wide.stage_now[12] = 1;
  for (int k : {0, 1}) {
    analysis_stage = k;
    koukou_time_analysis_draw(1, 0);
    EXPECT_EQ(k == 1, page().has("分析画面は全員が走り終わった区間でないと表示できません")) << k;
  }
}

// ---- sorting ----------------------------------------------------------------------------------

// Every column sorts from the smallest value; equal keys keep ascending id
// (university) or slot order (high school); runners of other stages never show.
// A high-school table reads a 19 left from the university table as its 18.
TEST_F(TimeAnalysis, SortByEveryColumn) {
  for (int col = 0; col <= 19; ++col) {
    SCOPED_TRACE(col);
    std::memset(eikyou2_table, 0, sizeof eikyou2_table);
    runner(2, 3, 0, 700);
    runner(5, 0, 0, 700);
    runner(9, 3, 0, 700);
    runner(7, 2, 1, 100);
    set_column(2, col, 4);
    set_column(5, col, col == 0 ? 0 : -7);
    set_column(9, col, 4);
    set_column(7, col, -100);
    analysis_sort_column = col;
    univ_time_analysis_draw(CODE);
    EXPECT_EQ(rows(), (std::vector<int>{5, 2, 9}));
  }
  // high school: ties in slot order (runner 1015 before 1000); column 19 is the sum
  national_meet();
  std::swap(race_runner_list[0], race_runner_list[15]);
  for (int i = 2; i < 58; ++i) eikyou_table[1000 + 15 * i].kukan = 1;
  for (int col : {1, 18, 19}) {
    SCOPED_TRACE(col);
    eikyou_table[1000].run_time = eikyou_table[1015].run_time = 50;
    eikyou_table[1000].uphill = eikyou_table[1015].uphill = col == 1 ? 0 : -9;
    analysis_sort_column = col;
    koukou_time_analysis_draw(1, 0);
    EXPECT_EQ(rows(), (std::vector<int>{1015, 1000}));
    EXPECT_EQ(page().find("補正値計")->color, col == 1 ? pack_color(0, 200, 0) : pack_color(200, 200, 200));
  }
}

// ---- one row ----------------------------------------------------------------------------------

// Cells are cut toward zero (-0.6 s is "+0秒", 3725.9 s "62分05秒"); a name
// field without its NUL is cut at a character boundary; 計算test is
// the raw time plus every term and 補正値計 their sum; the player's university
// has the red double frame; even rows the stripe.
TEST_F(TimeAnalysis, CellsFramesAndStripes) {
  runner(4, 1, 0, 3725.9, "走者A");
  eikyou_rec& e = eikyou_table[4];
  e.raw_time = 3600.2;
  e.uphill = -0.6;
  e.wind = 30.5;
  eikyou2_table[4].tenacity_loss = 95.4;
  runner(6, 2, 0, 3800);
  const std::string full = "ABCDEFGHIJK走";  // 13 bytes, no NUL: cut before the split character
  ASSERT_EQ(full.size(), 13u);
  std::memcpy(eikyou_table[6].name, full.data(), 13);
  univ_time_analysis_draw(CODE);
  Frame f = page();
  EXPECT_EQ(text_at(f, 2, 175), std::string("ABCDEFGHIJK(2)"));
  EXPECT_EQ(text_at(f, 2, 150), std::string("走者A(2)"));
  EXPECT_EQ(text_at(f, 150, 150), std::string("U1"));
  EXPECT_EQ(text_at(f, 260, 150), std::string("62分05秒"));
  EXPECT_EQ(text_at(f, 360, 150), std::string("60分00秒"));
  EXPECT_EQ(text_at(f, 460, 150), std::string("+0秒"));
  EXPECT_EQ(text_at(f, 960, 150), std::string("+30秒"));
  EXPECT_EQ(f.find("62分05秒")->color, pack_color(0, 200, 0));
  int red = 0, stripes = 0;
  for (const Rect& r : f.rects) {
    red += r.color == pack_color(255, 0, 0) && r.fill == 0 && (r.y1 == 148 || r.y1 == 147) ? 1 : 0;
    stripes += r.color == pack_color(0, 50, 0) && r.fill == 1 ? 1 : 0;
  }
  EXPECT_EQ(red, 2);
  EXPECT_EQ(stripes, 1);
  // scrolled to the end: 長距粘り, 計算test, 補正値計
  analysis_scroll_x = -1600;
  univ_time_analysis_draw(CODE);
  f = page();
  EXPECT_EQ(text_at(f, 360, 150), std::string("+95秒"));
  EXPECT_EQ(text_at(f, 460, 150), std::string("62分05秒"));  // 3600.2 - 0.6 + 30.5 + 95.4
  EXPECT_EQ(text_at(f, 560, 150), std::string("+125秒"));
  EXPECT_EQ(text_at(f, 260, 125), std::string("走破time"));
}

// Every correction term counts once in 計算test, 補正値計 and the sort by 補正値計:
// runner A holds 1, 2, 4, ... s in the terms (a sum that loses any term shows
// and sorts differently); B and C hold just below A's sum in one term each, so
// A sorts last unless a term goes missing. University: 16 terms with 長距粘り
// (sort 19); high school: 15 (sort 18).
TEST_F(TimeAnalysis, CorrectionSumTakesEveryTerm) {
  struct family {
    const char* what;
    int terms;    // set_column numbers 3 .. 2 + terms (18: 長距粘り)
    int a, b, c;  // runner ids
    int sort;     // the 補正値計 sort number
    int test_x;   // 計算test and 補正値計 at the end of the scroll
    int sum_x;
  };
  for (const family& f : {family{"university", 16, 4, 6, 9, 19, 460, 560},
                          family{"high school", 15, 1000, 1015, 1030, 18, 360, 460}}) {
    SCOPED_TRACE(f.what);
    const bool univ = f.terms == 16;
    if (!univ) {
      national_meet();
      koukou_field_schools = 3;  // runners 1000, 1015 and 1030
    }
    for (int id : {f.a, f.b, f.c}) runner(id, univ ? 2 : 100 + (id - 1000) / 15, 0, 1000);
    const int all = (1 << f.terms) - 1;  // A's sum
    for (int t = 0; t < f.terms; ++t) set_column(f.a, 3 + t, 1 << t);
    set_column(f.b, 3, all - 0.5);             // 登り
    set_column(f.c, 2 + f.terms, all - 0.25);  // the last term
    analysis_scroll_x = -1600;
    analysis_sort_column = f.sort;
    if (univ) {
      univ_time_analysis_draw(CODE);
    } else {
      koukou_time_analysis_draw(1, 0);
    }
    EXPECT_EQ(rows(), (std::vector<int>{f.b, f.c, f.a}));
    char test[32], sum[32];
    std::snprintf(test, sizeof test, "%d分%02d秒", (1000 + all) / 60, (1000 + all) % 60);
    std::snprintf(sum, sizeof sum, "+%d秒", all);
    EXPECT_EQ(text_at(page(), f.test_x, 200), std::string(test));  // A's row
    EXPECT_EQ(text_at(page(), f.sum_x, 200), std::string(sum));
  }
}

// ---- the screen's input ------------------------------------------------------------------------

// Eight clicks of 左スクロール reach -1600 and no further; only drawn headers
// take clicks; 計算test does not sort; 右スクロール returns by 200.
TEST_F(TimeAnalysis, ScrollAndHeaderClicks) {
  runner(4, 1, 0, 900);
  write_files();
  run([] { univ_time_analysis_view(CODE); }, [] {
    for (int i = 0; i < 9; ++i) click(360, 75);
  });
  EXPECT_EQ(analysis_scroll_x, -1600);
  Frame f = frames().back();
  EXPECT_EQ(text_at(f, 360, 125), std::string("長距粘り"));
  EXPECT_EQ(text_at(f, 460, 125), std::string("計算test"));
  EXPECT_EQ(text_at(f, 560, 125), std::string("補正値計"));
  run([] { univ_time_analysis_view(CODE); }, [] {
    click(470, 130);  // 計算test
    click(570, 130);  // 補正値計
  });
  EXPECT_EQ(analysis_sort_column, 19);
  analysis_scroll_x = -400;  // 登り now stands at x 60, hidden
  analysis_sort_column = 5;
  run([] { univ_time_analysis_view(CODE); }, [] {
    click(70, 130);
    click(905, 75);
  });
  EXPECT_EQ(analysis_sort_column, 5);
  EXPECT_EQ(analysis_scroll_x, -200);
}

// Opening clamps the kept stage (a six-stage race after stage 8) and page.
TEST_F(TimeAnalysis, OpeningClampsTheKeptStageAndPage) {
  runner(4, 1, 0, 900);
  write_files();
  analysis_stage = 7;
  run([] { univ_time_analysis_view(CODE); }, [] {});
  EXPECT_EQ(analysis_stage, 0);
  EXPECT_EQ(rows(), std::vector<int>{4});
}

// Without eikyou2.dat (or with one of another size) every 長距粘り is 0 and
// 計算test is the raw time plus the other terms.
TEST_F(TimeAnalysis, MissingSecondFileMeansNoTenacity) {
  runner(4, 1, 0, 900);
  eikyou_table[4].raw_time = 800;
  eikyou_table[4].solo = 60;
  eikyou2_table[4].tenacity_loss = 40;
  for (bool short_second : {false, true}) {
    SCOPED_TRACE(short_second);
    write_files(false);
    std::remove(dir.file(UNIV_FILE2).c_str());
    if (short_second) qvtest::write_file(dir.file(UNIV_FILE2), std::string(100, '\x01'));
    eikyou2_table[4].tenacity_loss = 40;
    ASSERT_TRUE(analysis_load_univ(CODE, 0));
    EXPECT_EQ(eikyou2_table[4].tenacity_loss, 0.0);
    analysis_scroll_x = -1600;
    univ_time_analysis_draw(CODE);
    EXPECT_EQ(text_at(page(), 360, 150), std::string("+0秒"));
    EXPECT_EQ(text_at(page(), 460, 150), std::string("14分20秒"));
  }
}

// A missing, short, long or damaged file shows the message and keeps the
// table in memory; a record the table cannot show is a damage.
TEST_F(TimeAnalysis, DamagedFilesAreRefused) {
  struct row {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  auto rec = [](std::string& b, int id) { return reinterpret_cast<eikyou_rec*>(b.data()) + id; };
  const std::vector<row> cases = {
      {"missing", [](std::string& b) { b.clear(); }},
      {"short", [](std::string& b) { b.resize(b.size() - 184); }},
      {"long", [](std::string& b) { b.push_back('\0'); }},
      {"stage past the course", [&](std::string& b) { rec(b, 4)->kukan = 6; }},
      {"stage below -1", [&](std::string& b) { rec(b, 4)->kukan = -2; }},
      {"team not in the race", [&](std::string& b) { rec(b, 4)->team = 7; }},
      {"team outside the table", [&](std::string& b) { rec(b, 4)->team = 4000; }},
      {"not a number", [&](std::string& b) { rec(b, 4)->wind = std::numeric_limits<double>::quiet_NaN(); }},
      {"a term beyond 360000 s", [&](std::string& b) { rec(b, 4)->run_time = 360000.5; }},
  };
  runner(4, 1, 0, 900);
  const std::string good(reinterpret_cast<const char*>(eikyou_table), sizeof eikyou_table);
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    std::remove(dir.file(UNIV_FILE).c_str());
    if (!bytes.empty()) qvtest::write_file(dir.file(UNIV_FILE), bytes);
    runner(4, 1, 0, 123);  // the table in memory
    run([] { univ_time_analysis_view(CODE); }, [] { key(DIK_A); });
    EXPECT_TRUE(shown("データが見つかりません。Hit Any Key"));
    EXPECT_FALSE(shown("タイム分析"));
    EXPECT_EQ(eikyou_table[4].run_time, 123.0);
  }
}

// The speed graph: a left press on a 走破time cell makes the runner the main
// one; a right press before that shows the message and no graph; after it, a
// right press opens the comparison.
TEST_F(TimeAnalysis, GraphPresses) {
  for (int id : {4, 6}) {
    runner(id, id == 4 ? 1 : 2, 0, 900 + id, id == 4 ? "甲" : "乙");
    senshu_univ_rec& r = senshu_univ_table[id];
    r.univ_id = id == 4 ? 1 : 2;
    r.grade = 2;
    name_to(r.name, id == 4 ? "甲" : "乙");
    for (auto& h : r.race_history) h.stage_or_entry[1] = -1;
    r.race_history[URACE_EKIDEN11].stage_or_entry[1] = 0;
    for (int row = 0; row < 50; ++row) r.stage_times[1][row] = 18.0;
  }
  graph_main_runner = 4;
  eikyou_table[4].kukan = 3;  // a main runner of another stage...
  write_files();
  auto press = [](int y, int button) {
    mouse_move(300, y);
    mouse_down(button);
    wait_pumps(3);
    mouse_up(button);
    wait_pumps(2);
  };
  run([] { univ_time_analysis_view(CODE); }, [&] {
    press(155, MOUSE_RIGHT);  // ...cannot head a comparison
    key(DIK_A);
    wait_pumps(5);
  });
  EXPECT_TRUE(shown("まずはグラフのメインの選手を左クリックで選択してください。Hit Any Key"));
  EXPECT_FALSE(shown("スピード推移グラフ"));
  eikyou_table[4].kukan = 0;  // the opening read the file over the table
  write_files();
  run([] { univ_time_analysis_view(CODE); }, [&] {
    press(155, MOUSE_LEFT);
    click(10, 10);  // 戻る of the graph
    press(180, MOUSE_RIGHT);
  });
  EXPECT_EQ(graph_main_runner, 4);
  EXPECT_TRUE(shown("1区(5.0km) スピード推移グラフ　甲(2年) U1 "));
  EXPECT_TRUE(shown("比較選手 乙(2年) U2"));
}

// ---- the high-school table -------------------------------------------------------------------------

// The national meet: pages of 20, 20 and 18 with "1/3頁"; Down and Up wrap; a
// header click returns to page 1; ← and → keep the page; records of runners
// outside the meet's list never show.
TEST_F(TimeAnalysis, HighSchoolPages) {
  national_meet();
  runner(20000, 100, 0, 1);  // another meet's runner in the same file, fastest of all
  write_files(false, NATIONAL_FILE);
  analysis_sort_column = 1;
  std::vector<size_t> sizes;
  std::vector<std::string> labels;
  run([] { koukou_time_analysis_view(1, 0); }, [&] {
    for (int i = 0; i < 3; ++i) {
      call([&] {
        sizes.push_back(rows().size());
        labels.push_back(text_at(page(), 500, 651));
      });
      key(DIK_DOWN);
    }
    call([&] { labels.push_back(text_at(page(), 500, 651)); });
    key(DIK_UP);
    call([&] { labels.push_back(text_at(page(), 500, 651)); });
    key(DIK_RIGHT);
    call([&] { labels.push_back(text_at(page(), 500, 651)); });
  });
  EXPECT_EQ(sizes, (std::vector<size_t>{20, 20, 18}));
  EXPECT_EQ(labels, (std::vector<std::string>{"1/3頁", "2/3頁", "3/3頁", "1/3頁", "3/3頁", "3/3頁"}));
  analysis_stage = 0;
  analysis_page = 2;
  run([] { koukou_time_analysis_view(1, 0); }, [&] { click(270, 130); });
  EXPECT_EQ(analysis_page, 0);
  EXPECT_EQ(rows().front(), 1000);
  // a six-school meet after page 3 opens on page 1
  analysis_page = 2;
  koukou_field_schools = 6;
  run([] { koukou_time_analysis_view(1, 0); }, [] {});
  EXPECT_EQ(analysis_page, 0);
  EXPECT_EQ(text_at(frames().back(), 500, 651), std::string("1/1頁"));
}

// ---- the previous edition -------------------------------------------------------------------------

// A compact previous edition: slot 0 holds the runner whose live id is 4 on
// university 2; live runner 0 runs for another university. The table names
// the teams from last_univ_table, the title the edition's stage length, and
// the speed graph finds the edition's runner by (team, stage).
TEST_F(TimeAnalysis, PreviousEditionReadsTheEditionsTables) {
  runner(4, 2, 1, 1234, "前回走者");
  last_course_rows[1] = 73;
  senshu_univ_rec& slot0 = last_senshu_univ_table[0];
  slot0.univ_id = 2;
  slot0.grade = 3;
  name_to(slot0.name, "前回走者");
  for (auto& h : slot0.race_history) h.stage_or_entry[2] = -1;
  slot0.race_history[URACE_EKIDEN11].stage_or_entry[2] = 1;
  for (int r = 0; r < 73; ++r) {
    slot0.stage_times[2][r] = 20.0;
    slot0.pack_states[2][r] = r >= 10 ? 1 : 0;
  }
  senshu_univ_rec& live0 = senshu_univ_table[0];  // a live runner of id 0 elsewhere
  live0.univ_id = 3;
  live0.grade = 1;
  name_to(live0.name, "今回走者");
  live0.race_history[URACE_EKIDEN11].stage_or_entry[0] = 1;
  write_files();
  ASSERT_TRUE(analysis_load_univ(CODE, 1));
  analysis_stage = 1;
  univ_replay_time_analysis_draw(CODE);
  EXPECT_TRUE(page().has("2区(7.3km) タイム分析"));
  EXPECT_EQ(text_at(page(), 150, 150), std::string("L2"));
  graph_page g;
  speed_transition_layout(4, ANALYSIS_UNIV, 1, CODE, -1, g);
  bool titled = false;
  for (const graph_text& t : g.texts) titled |= t.text == "2区(7.3km) スピード推移グラフ　前回走者(3年) L2 ";
  EXPECT_TRUE(titled);
  int blue = 0, red = 0;
  for (const graph_line& l : g.lines) {
    blue += l.thickness == 3 && l.color == pack_color(0, 100, 255);
    red += l.thickness == 3 && l.color == pack_color(255, 0, 0);
  }
  EXPECT_EQ(blue, 10);
  EXPECT_EQ(red, 62);
  // a runner the edition does not hold on that (team, stage): no curve
  runner(8, 3, 1, 1300);
  speed_transition_layout(4, ANALYSIS_UNIV, 1, CODE, 8, g);
  for (const graph_text& t : g.texts) EXPECT_EQ(t.text.find("比較選手"), std::string::npos);
}

// ---- the legend ---------------------------------------------------------------------------------------

// Only a left click released on 戻る closes the legend.
TEST_F(TimeAnalysis, LegendClosesOnlyOnTheBackLabel) {
  bool closed_early = true;
  wait_pumps(2);
  for (int k : {DIK_B, DIK_ESCAPE, DIK_RETURN}) key(k);
  click(20, 15, MOUSE_RIGHT);
  call([&] { closed_early = false; });
  click(20, 15);
  time_analysis_help();
  EXPECT_FALSE(closed_early);
  EXPECT_EQ(steps_left(), 0u);
  EXPECT_NE(game_mode, MODE_QUIT) << guard_message();
  EXPECT_TRUE(frames().back().has("タイム分析画面の用語説明"));
  EXPECT_TRUE(frames().back().has("　合や、速い集団走についていって大幅にタイムを得することもあります。"));
}

// ---- the graphs as data ----------------------------------------------------------------------------

std::vector<std::string> texts_at_x(const graph_page& g, int x) {
  std::vector<std::string> out;
  for (const graph_text& t : g.texts)
    if (t.x == x) out.push_back(t.text);
  return out;
}
bool has_text(const graph_page& g, const std::string& text) {
  for (const graph_text& t : g.texts)
    if (t.text == text) return true;
  return false;
}
int count_lines(const graph_page& g, int color, int thickness, bool horizontal) {
  int n = 0;
  for (const graph_line& l : g.lines) n += l.color == color && l.thickness == thickness && (l.y1 == l.y2) == horizontal;
  return n;
}

// The rank graph of university 5 (or high-school slot 5) over stages of 3, 4
// and 2 rows, its places by point given by the case.
TEST_F(TimeAnalysis, RankGraphLayout) {
  race_stage_count = 3;
  course_rows[0] = 3;
  course_rows[1] = 4;
  course_rows[2] = 2;
  const int dim = pack_color(100, 100, 100), green = pack_color(0, 200, 0);
  auto set_places = [](const std::vector<int>& p) {
    const int rows[3] = {3, 4, 2};
    int i = 0;
    for (int k = 0; k < 3; ++k)
      for (int r = 0; r < rows[k]; ++r) rank_transition_table[5 * MAX_STAGES * MAX_ROWS + k * MAX_ROWS + r] = p[i++];
  };
  struct row {
    const char* what;
    std::vector<int> places;
    double distance;
    int curve_segments;
    std::vector<std::string> grid_labels;  // texts at x 50
    int grid_lines;
    std::vector<std::string> stage_labels;
  };
  const std::vector<row> cases = {
      {"one place held", {7, 7, 7, 7, 7, 7, 7, 7, 7}, 900, 8, {}, 0, {"1区", "2区", "3区"}},
      {"spread of 35", {0, 35, 0, 35, 0, 35, 0, 35, 0}, 900, 8, {"10位", "20位", "30位"}, 7, {"1区", "2区", "3区"}},
      {"spread of 9", {0, 9, 0, 9, 0, 9, 0, 9, 0}, 1e9, 8, {"5位"}, 1, {"1区", "2区", "3区"}},
      {"grid on the best and worst place", {4, 9, 4, 9, 4, 9, 4, 9, 4}, 900, 8, {}, 0, {"1区", "2区", "3区"}},
      {"no line past 175", {160, 190, 160, 190, 160, 190, 160, 190, 160}, 900, 8, {"170位"}, 3,
       {"1区", "2区", "3区"}},
      {"stopped inside stage 2, a point at the distance", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 500, 4, {}, 0, {"1区"}},
      {"below 100 m", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 99, 0, {}, 0, {}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    set_places(c.places);
    graph_page g;
    ASSERT_TRUE(rank_transition_layout(5, ANALYSIS_UNIV, 0, c.distance, g));
    EXPECT_TRUE(has_text(g, "順位推移グラフ　U5大学"));
    EXPECT_EQ(count_lines(g, green, 3, false) + count_lines(g, green, 3, true), c.curve_segments);
    EXPECT_EQ(texts_at_x(g, 50), c.grid_labels);
    EXPECT_EQ(count_lines(g, dim, 1, true), c.grid_lines);
    std::vector<std::string> stages;
    for (const graph_text& t : g.texts)
      if (t.y == 718) stages.push_back(t.text);
    EXPECT_EQ(stages, c.stage_labels);
    if (c.curve_segments == 0) {
      EXPECT_EQ(g.texts.size(), 3u);
      EXPECT_TRUE(g.lines.empty());
      continue;
    }
    int right = 0;
    for (const graph_line& l : g.lines) right = std::max(right, l.x2);
    EXPECT_EQ(right, 1000);
  }
  // one place held: the curve at y 400 and both labels that place
  set_places({7, 7, 7, 7, 7, 7, 7, 7, 7});
  graph_page g;
  rank_transition_layout(5, ANALYSIS_UNIV, 0, 900, g);
  for (const graph_line& l : g.lines)
    if (l.thickness == 3) {
      EXPECT_TRUE(l.y1 == 400 && l.y2 == 400);
    }
  EXPECT_EQ(texts_at_x(g, 2), (std::vector<std::string>{"8位", "8位"}));
  // titles by edition and kind; teams outside the slots are refused
  name_to(race_koukou_table[5].name, "旧校");
  race_school_list[5] = 300;
  name_to(koukou_table[300].name, "新校");
  last_race_stage_count = 0;
  rank_transition_layout(5, ANALYSIS_UNIV, 1, 900, g);
  EXPECT_TRUE(has_text(g, "順位推移グラフ　L5大学"));
  rank_transition_layout(5, ANALYSIS_KOUKOU, 0, 900, g);
  EXPECT_TRUE(has_text(g, "順位推移グラフ　新校高校"));
  rank_transition_layout(5, ANALYSIS_KOUKOU, 1, 900, g);
  EXPECT_TRUE(has_text(g, "順位推移グラフ　旧校高校"));
  EXPECT_FALSE(rank_transition_layout(40, ANALYSIS_UNIV, 0, 900, g));
  EXPECT_FALSE(rank_transition_layout(-1, ANALYSIS_KOUKOU, 0, 900, g));
  EXPECT_FALSE(rank_transition_layout(179, ANALYSIS_KOUKOU, 0, 900, g));
  EXPECT_TRUE(rank_transition_layout(178, ANALYSIS_KOUKOU, 1, 900, g));
}

// The rank graph closes on G, or on a left click in (0, 5)-(50, 21), not a right one.
TEST_F(TimeAnalysis, RankGraphCloses) {
  for (bool by_key : {true, false}) {
    bool early = true;
    wait_pumps(2);
    click(20, 10, MOUSE_RIGHT);
    key(DIK_B);
    call([&] { early = false; });
    if (by_key) key(DIK_G); else click(20, 10);
    rank_transition_graph(5, ANALYSIS_UNIV, 0, 900);
    EXPECT_FALSE(early);
    EXPECT_EQ(steps_left(), 0u);
    EXPECT_NE(game_mode, MODE_QUIT);
  }
}

// The speed graph of a high-school runner (live record by id) over stages of
// 123, 10 and 0 rows: title, kilometre grid, colours by the first row of a
// segment, speeds beyond the band, unusable row times, the comparison.
TEST_F(TimeAnalysis, SpeedGraphLayout) {
  course_rows[0] = 123;
  course_rows[1] = 10;
  course_rows[2] = 0;
  for (int id : {500, 501}) {
    runner(id, 300, 0, 1000, id == 500 ? "主" : "比");
    name_to(koukou_table[300].name, "高");
    senshu_koukou_rec& r = senshu_koukou_table[id];
    r.grade = 2;
    for (int row = 0; row < MAX_ROWS; ++row) {
      r.stage_times[1][row] = 20.0;
      r.pack_states[1][row] = row >= 5 ? 2 : 0;
    }
  }
  const int blue = pack_color(0, 100, 255), red = pack_color(255, 0, 0), dim = pack_color(100, 100, 100);
  graph_page g;
  analysis_stage = 0;
  speed_transition_layout(500, ANALYSIS_KOUKOU, 0, 1, -1, g);
  EXPECT_TRUE(has_text(g, "1区(12.3km) スピード推移グラフ　主(2年) 高 "));
  EXPECT_TRUE(has_text(g, "平均速度 5.00m/s  最大速度 5.00m/s  最小速度 5.00m/s"));
  EXPECT_EQ(count_lines(g, dim, 1, false), 12);
  std::vector<std::string> km;
  for (const graph_text& t : g.texts)
    if (t.y == 718) km.push_back(t.text);
  EXPECT_EQ(km, (std::vector<std::string>{"5km", "10km"}));
  int blue_n = 0, red_n = 0, thin = 0;
  for (const graph_line& l : g.lines) {
    blue_n += l.thickness == 3 && l.color == blue;
    red_n += l.thickness == 3 && l.color == red;
    thin += l.thickness == 1 && (l.color == blue || l.color == red);
  }
  EXPECT_EQ(blue_n, 5);
  EXPECT_EQ(red_n, 117);
  EXPECT_EQ(thin, 0);
  for (const graph_text& t : g.texts) EXPECT_EQ(t.text.find("比較選手"), std::string::npos);
  // with a comparison: the thin curve and its line
  speed_transition_layout(500, ANALYSIS_KOUKOU, 0, 1, 501, g);
  EXPECT_TRUE(has_text(g, "比較選手 比(2年) 高"));
  thin = 0;
  for (const graph_line& l : g.lines) thin += l.thickness == 1 && (l.color == blue || l.color == red);
  EXPECT_EQ(thin, 122);
  // stage 2 (10 rows): 10 m/s above the band, 2 m/s below it, a zero time skipped
  analysis_stage = 1;
  double* t = senshu_koukou_table[500].stage_times[1];
  t[0] = 10.0;
  t[1] = 50.0;
  t[5] = 0.0;
  speed_transition_layout(500, ANALYSIS_KOUKOU, 0, 1, -1, g);
  std::vector<graph_line> curve;
  for (const graph_line& l : g.lines)
    if (l.thickness == 3) curve.push_back(l);
  ASSERT_EQ(curve.size(), 7u);  // 9 segments less the two touching row 5
  EXPECT_EQ(curve[0].y1, -140);
  EXPECT_EQ(curve[0].y2, 820);
  EXPECT_EQ(curve[0].x1, 190);
  EXPECT_TRUE(has_text(g, "平均速度 4.50m/s  最大速度 10.00m/s  最小速度 2.00m/s"));
  // no rows: no plot
  analysis_stage = 2;
  speed_transition_layout(500, ANALYSIS_KOUKOU, 0, 1, -1, g);
  EXPECT_TRUE(g.lines.empty());
}

}  // namespace
