// The course pages, and the same race seen from the live tables and from its
// previous-edition file.
#include <cstring>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "frame/frame.h"
#include "race_view/last_race_page.h"
#include "univ_ekiden/relay_results.h"
#include "univ_replay/last_race_univ.h"
#include "univ_replay/relay_replay.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using kit_headless::page;

class CoursePage : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    std::memset(course_rows, 0, sizeof course_rows);
    std::memset(course_elevation, 0, sizeof course_elevation);
  }
};

TEST_F(CoursePage, EightStages) {
  const int rows[] = {213, 232, 214, 186, 209, 215, 211, 233};
  race_stage_count = 8;
  for (int k = 0; k < 8; ++k) {
    course_rows[k] = rows[k];
    for (int r = 0; r < rows[k]; ++r) course_elevation[k][r] = (r % 7 - 3) * 0.001;
  }
  course_info_ekiden_draw();
  const kit_headless::Frame f = page();
  EXPECT_TRUE(f.has("全8区間　合計171.3km"));
  const kit_headless::Text* lower = nullptr;
  for (const kit_headless::Text& t : f.texts)
    if (t.text == "0km" && t.y > 100) lower = &t;
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->y, 583);
  EXPECT_EQ(lower->x, 292);
  EXPECT_TRUE(f.has("距離23.3km"));
  // seven grid lines to y 580 and one profile segment per row after the first
  int segments = 7;
  for (int r : rows) segments += r - 1;
  EXPECT_EQ(f.lines, segments);
  // the band frames: the last from y 519 to 579
  EXPECT_EQ(f.rects.back().y1, 519);
  EXPECT_EQ(f.rects.back().y2, 579);
  EXPECT_EQ(f.rects.back().fill, 0);
  // the altitude runs on over the whole course
  double a = 0;
  for (int k = 0; k < 8; ++k)
    for (int r = 0; r < rows[k]; ++r) a += course_elevation[k][r] * 100;
  EXPECT_NEAR(course_altitude[7][232], a, 1e-9);
}

TEST_F(CoursePage, HeightDifferences) {
  race_stage_count = 4;
  course_rows[0] = 11;  // climbs 52.7 m after its first row
  for (int r = 1; r < 11; ++r) course_elevation[0][r] = 0.0527;
  course_rows[1] = 1;   // one row: no profile
  course_elevation[1][0] = 0.1;
  course_rows[2] = 5;   // flat
  course_rows[3] = 0;   // no rows
  course_info_ekiden_draw();
  const kit_headless::Frame f = page();
  std::vector<std::string> diffs;
  for (const kit_headless::Text& t : f.texts)
    if (t.text.rfind("高低差", 0) == 0) diffs.push_back(t.text);
  const std::vector<std::string> want = {"高低差52m", "高低差0m", "高低差0m", "高低差0m"};
  EXPECT_EQ(diffs, want);
  EXPECT_EQ(f.lines, 7 + 10 + 4);
  // the flat profile runs along the top of its band
  kit_headless::render();
  EXPECT_EQ(kit_headless::pixel(300, 220 + 7), 0x00C800u);
}

TEST_F(CoursePage, BackClosesAndKeysDoNot) {
  race_stage_count = 1;
  course_rows[0] = 3;
  kit_headless::key(DIK_RETURN);
  kit_headless::click(10, 20, 2);  // a right click does nothing
  kit_headless::click(10, 20);
  kit_headless::wait_pumps(5);
  kit_headless::close_window();
  game_mode = 0;
  course_info_ekiden();
  EXPECT_EQ(game_mode, 0);  // left by the back label, not by the window
  course_info_track5000();  // the window is gone now
  EXPECT_TRUE(page().has("トラック5000mです"));
}

// The live race and its previous-edition file show the same: the view with
// its lists and panels, and both pages (no record lines either way: the
// world has no records yet).
// A seeded October relay run on holiday, its previous-edition file loaded.
void run_seeded_relay(const univ_relay_desc& d) {
  kit_headless::wait_pumps(100000);
  build_relay_world(11);
  ASSERT_TRUE(load_course_relay(d));
  place_all_entries(d);
  vacation_active = 1;
  event_computed = 0;
  rand_seed(11);
  univ_ekiden_race(d);
  vacation_active = 0;
  ASSERT_TRUE(load_last_race_univ(d.race_code));
  ASSERT_EQ(last_race_stage_count, race_stage_count);
}

TEST_F(RaceViewTest, LiveAndPreviousEditionAgree) {
  const univ_relay_desc& d = relay_ekiden10;
  run_seeded_relay(d);
  if (HasFatalFailure()) return;

  struct shot {
    std::vector<std::string> texts;
    std::vector<float> figures;
    kit_matrix view;
  };
  auto take = [&](const relay_view_source& s) {
    relay_view_frame(s);
    shot out;
    for (const kit_headless::Text& t : page().texts)
      if (!(t.x == 0 && t.y == 30) && !(t.x == 890 && t.y == 0))  // the title and the end label
        out.texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.utf8());
    for (int u = 0; u < UNIV_COUNT; ++u) {
      const kit_vec p = model_position(univ_runner_model[u]);
      out.figures.insert(out.figures.end(), {p.x, p.z});
    }
    out.view = camera_get_view();
    // the stage-entry and passing-order pages of the same moment
    for (int k : {0, 2}) {
      kukan_entry_stage = passing_order_stage = k;
      kukan_entry_draw(s);
      for (const kit_headless::Text& t : page().texts)  // the headings over 突破 .. スパ come once or per runner
        if (!(t.y == 125 && t.x >= 900)) out.texts.push_back("E " + t.utf8());
      passing_order_draw(s);
      for (const kit_headless::Text& t : page().texts) out.texts.push_back("R " + t.utf8());
    }
    return out;
  };
  replay_paused = 1;
  camera_rank = -1;
  camera_team = player_univ;
  for (int three_d : {1, 0}) {
    view_3d = three_d;
    figure_scale = camera_distance = three_d ? 3.0 : 1.0;
    camera_distance = three_d ? 30.0 : 10.0;
    for (double t : {0.0, 1800.0, 7000.0, 12345.6, 40000.0}) {
      SCOPED_TRACE(testing::Message() << "t " << t << " 3D " << three_d);
      replay_time = t;
      const shot live = take(relay_live_source(d));
      const shot last = take(relay_last_source(d));
      EXPECT_EQ(live.texts, last.texts);
      EXPECT_EQ(live.figures, last.figures);
      EXPECT_EQ(std::memcmp(&live.view, &last.view, sizeof live.view), 0);
      if (three_d && t == 1800.0) {
        relay_view_frame(relay_live_source(d));
        EXPECT_TRUE(page().has("現在順位"));
        EXPECT_TRUE(page().has("走者="));
      }
    }
  }
}

// The rank and best-time tables are shared by every relay: a replay reached
// from its own review shows its edition's even after another relay's review
// rebuilt them for that relay (the rank graph and the runner panel read them).
TEST_F(RaceViewTest, ReplayAfterAnotherRelaysReviewShowsItsOwnEdition) {
  static int32_t own_ranks[RANK_TRANSITION_SIZE];
  static int32_t own_best[3][RACE_KOUKOU_SLOTS][MAX_STAGES];
  run_seeded_relay(relay_ekiden10);
  if (HasFatalFailure()) return;
  relay = &relay_ekiden11;
  run_seeded_relay(relay_ekiden11);  // the same world again; the October file stays
  if (HasFatalFailure()) return;
  std::memcpy(own_ranks, rank_transition_table, sizeof own_ranks);
  std::memcpy(own_best[0], stage_rank_5000, sizeof own_best[0]);
  std::memcpy(own_best[1], stage_rank_10000, sizeof own_best[1]);
  std::memcpy(own_best[2], stage_rank_half, sizeof own_best[2]);
  auto same_tables = [] {
    return std::memcmp(own_ranks, rank_transition_table, sizeof own_ranks) == 0 &&
           std::memcmp(own_best[0], stage_rank_5000, sizeof own_best[0]) == 0 &&
           std::memcmp(own_best[1], stage_rank_10000, sizeof own_best[1]) == 0 &&
           std::memcmp(own_best[2], stage_rank_half, sizeof own_best[2]) == 0;
  };
  using namespace kit_headless;
  reset();
  game_mode = 0;
  record_frames(50);
  // the October review first: its tables
  wait_text("大学名をクリックで概要表示");
  call([&] { EXPECT_FALSE(same_tables()); });
  click(220, 5);  // " 戻る "; then the November review
  bool checked_graph = false, checked_panel = false;
  wait_text("大学名をクリックで概要表示");
  click(605, 5);  // VTR再生
  wait_text("戻る　　　　＞＞");
  key(DIK_T);
  hold({DIK_LCONTROL, DIK_RIGHT});
  wait_pumps(4);
  call([&] {
    EXPECT_TRUE(same_tables());
    char name[64];
    std::snprintf(name, sizeof name, "走者=%d区 ", team_stage_now[univ_finish_order[0]] + 1);
    EXPECT_TRUE(page().has(name)) << page().dump();
    checked_panel = true;
  });
  key(DIK_G);
  wait_text("戻る(Gキー)");
  call([&] {
    char title[64];
    std::snprintf(title, sizeof title, "順位推移グラフ　%s大学", last_univ_table[univ_finish_order[0]].name);
    EXPECT_TRUE(page().has(title)) << page().dump();
    EXPECT_TRUE(page().has("現在順位 1位")) << page().dump();
    checked_graph = true;
  });
  key(DIK_G);
  wait_text("戻る　　　　＞＞");
  key(DIK_RETURN);
  wait_text("大学名をクリックで概要表示");
  click(220, 5);
  ekiden10_last_race();
  ekiden11_last_race();
  EXPECT_NE(game_mode, MODE_QUIT) << page().dump();
  EXPECT_TRUE(checked_panel && checked_graph);
}

// The watch's key script through the live row and through the replay row of
// the loop: every step shows the same texts apart from the title and the end
// label (and the headings over 突破 .. スパ, which the edition's page draws
// without entrants too).
TEST_F(RaceViewTest, LiveAndReplayControllersAgree) {
  const univ_relay_desc& d = relay_ekiden10;
  run_seeded_relay(d);
  if (HasFatalFailure()) return;
  using steps = std::vector<std::pair<std::string, std::vector<std::string>>>;
  auto run = [&](const playback_relay& row) {
    steps out;
    kit_headless::reset();
    game_mode = 0;
    reset_race_view_fields();
    kukan_entry_stage = passing_order_stage = 0;
    kukan_entry_sort = 0;
    relay_playback_setup(relay_live_source(d));  // as the race left it; the replay sets itself up
    replay_prepared = 0;
    view_key_script([&](const char* name) {
      std::vector<std::string> texts;
      for (const kit_headless::Text& t : page().texts)
        if (!(t.x == 0 && t.y == 30) && !(t.x == 890 && t.y == 0) && !(t.y == 125 && t.x >= 900))
          texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.text);  // CP932
      out.emplace_back(name, texts);
    });
    if (row.confirm_end) {
      enter_held();
      kit_headless::wait_text("本当にイベントを終了してよろしいですか？");
    }
    kit_headless::key(DIK_RETURN);
    race_playback_loop(row);
    EXPECT_NE(game_mode, MODE_QUIT) << kit_headless::page().dump();
    return out;
  };
  const steps live = run(*d.playback);
  const steps replayed = run(replay_ekiden10);
  ASSERT_EQ(live.size(), 18u);
  ASSERT_EQ(replayed.size(), live.size());
  auto step_has = [](const std::vector<std::string>& texts, const char* cp932) {
    for (const std::string& t : texts)
      if (t.find(cp932) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(step_has(live[9].second, "区間エントリー"));
  EXPECT_TRUE(step_has(live[11].second, "チーム通過順位"));
  EXPECT_TRUE(step_has(live[17].second, "全6区間"));
  EXPECT_NE(live[0].second, live[1].second);
  for (size_t i = 0; i < live.size(); ++i) {
    SCOPED_TRACE(live[i].first);
    EXPECT_EQ(live[i].second, replayed[i].second);
  }
}

}  // namespace

namespace {

// The rank table and the three best-time rank tables rebuilt from a relay's
// previous-edition file, compact and full, equal those its race close wrote.
TEST_F(RaceViewTest, RankTablesRebuiltFromTheFileEqualTheRaceClose) {
  static int32_t closed_ranks[RANK_TRANSITION_SIZE];
  static int32_t closed_best[3][RACE_KOUKOU_SLOTS][MAX_STAGES];
  kit_headless::wait_pumps(1000000);
  for (const univ_relay_desc* d : {&relay_ekiden10, &relay_ekiden11, &relay_ekiden01}) {
    SCOPED_TRACE(d->stem);
    build_relay_world(21);
    ASSERT_TRUE(load_course_relay(*d));
    place_all_entries(*d);
    vacation_active = 1;
    event_computed = 0;
    rand_seed(21);
    univ_ekiden_race(*d);
    vacation_active = 0;
    ASSERT_NE(game_mode, MODE_QUIT);
    std::memcpy(closed_ranks, rank_transition_table, sizeof closed_ranks);
    std::memcpy(closed_best[0], stage_rank_5000, sizeof closed_best[0]);
    std::memcpy(closed_best[1], stage_rank_10000, sizeof closed_best[1]);
    std::memcpy(closed_best[2], stage_rank_half, sizeof closed_best[2]);
    for (int compact : {1, 0}) {
      SCOPED_TRACE(compact ? "compact" : "full");
      if (compact == 0) {
        game_flags[GF_COMPACT_LAST_DAT] = 0;
        ASSERT_TRUE(write_last_dat(*d));
      }
      std::memset(rank_transition_table, 0x55, sizeof rank_transition_table);
      std::memset(stage_rank_5000, 0x55, sizeof stage_rank_5000);
      std::memset(stage_rank_10000, 0x55, sizeof stage_rank_10000);
      std::memset(stage_rank_half, 0x55, sizeof stage_rank_half);
      ASSERT_TRUE(load_last_race_univ(d->race_code));
      const relay_view_source last = relay_last_source(*d);
      relay_close_rank_transition(last);
      relay_close_best_time_ranks(last);
      for (int u = 0; u < UNIV_COUNT; ++u)
        for (int s = 0; s < race_stage_count; ++s)
          for (int r = 0; r < course_rows[s]; ++r) {
            const int at = u * MAX_STAGES * MAX_ROWS + s * MAX_ROWS + r;
            ASSERT_EQ(rank_transition_table[at], closed_ranks[at]) << u << " " << s << " " << r;
          }
      for (int t = 0; t < RACE_KOUKOU_SLOTS; ++t)
        for (int s = 0; s < race_stage_count; ++s) {
          ASSERT_EQ(stage_rank_5000[t][s], closed_best[0][t][s]) << t << " " << s;
          ASSERT_EQ(stage_rank_10000[t][s], closed_best[1][t][s]) << t << " " << s;
          ASSERT_EQ(stage_rank_half[t][s], closed_best[2][t][s]) << t << " " << s;
        }
    }
    game_flags[GF_COMPACT_LAST_DAT] = 1;
  }
}

// Outside the race after every team of the race, in slot order; a slot
// without a runner of a stage behind every slot with one.
TEST(RankRebuild, AbsentTeamsAndMissingRunnersGoLast) {
  static view_team teams[4];
  static view_runner runners[3];
  static int32_t runner_of[4][MAX_STAGES];
  static double rows[4][MAX_STAGES][MAX_ROWS];
  const int32_t course[1] = {2};
  const double per_row[4] = {30.0, 20.0, 10.0, 20.0};
  const int in_race[4] = {1, 0, 1, 1};
  for (int u = 0; u < 4; ++u) {
    teams[u].in_race = in_race[u];
    rows[u][0][0] = rows[u][0][1] = per_row[u];
    teams[u].row_times = rows[u];
    for (int s = 0; s < MAX_STAGES; ++s) runner_of[u][s] = -1;
  }
  // slots 0, 3 and 2 have a runner of stage 0; slot 1 none
  const int team_of[3] = {0, 3, 2};
  const int32_t best[3] = {900, 800, 800};
  for (int i = 0; i < 3; ++i) {
    runners[i].team = team_of[i];
    runners[i].stage = 0;
    for (int b = 0; b < 3; ++b) runners[i].best[b] = best[i];
    if (runner_of[team_of[i]][0] < 0) runner_of[team_of[i]][0] = i;
  }
  relay_view_source s{};
  s.team_count = 4;
  s.teams = teams;
  s.runner_count = 3;
  s.runners = runners;
  s.runner_of = runner_of;
  s.stage_count = 1;
  s.rows = course;
  relay_close_rank_transition(s);
  const int want[4] = {2, 3, 0, 1};  // 1001 s a row puts slot 1 last
  for (int u = 0; u < 4; ++u) {
    EXPECT_EQ(rank_transition_table[u * MAX_STAGES * MAX_ROWS + 1], want[u]) << u;
    EXPECT_EQ(rank_transition_table[u * MAX_STAGES * MAX_ROWS], want[u]) << u;
  }
  relay_close_best_time_ranks(s);
  EXPECT_EQ(stage_rank_10000[2][0], 0);  // 800, slot order
  EXPECT_EQ(stage_rank_10000[3][0], 1);
  EXPECT_EQ(stage_rank_10000[0][0], 2);
  EXPECT_EQ(stage_rank_10000[1][0], 3);  // no runner: 360001
  EXPECT_EQ(stage_rank_half[178][0], 178);
}

}  // namespace
