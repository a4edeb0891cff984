// The live view of the high-school relays over the relay view of every family:
// the frame's header and overlays with high-school data, the stage-entry and
// passing-order pages paged 20 schools at a time, and the playback loop.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_test_util.h"
#include "live_fixture.h"
#include "race/race.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

class KoukouView : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start(0);
    for (int32_t& m : koukou_runner_model) m = -1;
    game_mode = 0;
    game_year = 1;
    vacation_active = 0;
    player_koukou = -1;
    std::memset(&hikakukiroku, 0, sizeof hikakukiroku);
    kukan_entry_stage = kukan_entry_sort = kukan_entry_page = 0;
    passing_order_stage = passing_order_page = 0;
    race_playback_setup(-1);
    camera_distance = 10.0;
    figure_scale = 1.0;
    camera_facing = 0;
    side_panel_toggle = 0;
    fixed_point_order = 0;
  }
  void TearDown() override { koukou_kit_stop(); }
  static const Text* find(const char* cp932) {
    static Frame f;
    f = page();
    return f.find(cp932);
  }
  static bool has(const char* cp932) { return find(cp932) != nullptr; }
  static std::string text_at(int x, int y) {
    for (const Text& t : page().texts)
      if (t.x == x && t.y == y) return t.text;
    return "";
  }
  static int count_rows_at(int x) {
    int n = 0;
    for (const Text& t : page().texts) n += t.x == x && t.y >= 150 ? 1 : 0;
    return n;
  }
  // Opens a page over the script, then closes it with its key.
  static void run_page(const std::function<void()>& open, std::initializer_list<int> keys, int close_key) {
    reset();
    game_mode = 0;
    for (int k : keys) key(k);
    key(close_key);
    open();
  }
  koukou_live_race race;
};

// The spring meet: 150 schools, six stages of 2 rows; slot i at its own pace,
// the last slot the winner.
void spring_field(koukou_live_race& race) {
  race.d = &koukou_relay_ekidenima;
  race.make(150, 6, 2);
  for (int i = 0; i < 150; ++i) race.run(i, 20.0 + (150 - i) * 0.01, 149 - i);
}

TEST_F(KoukouView, HeaderOfTheFourMeets) {
  game_year = 3;
  copy_name(todoufuken_table[4].name, "山%県");  // a '%' in a name stays a character
  copy_name(tiku_table[2].name, "北陸");
  struct title_case {
    const koukou_relay_desc* d;
    int area;
    const char* want;
  };
  for (const title_case& c : {title_case{&koukou_relay_yosenkoukou, 4, "3年高校駅伝山%県予選"},
                              title_case{&koukou_relay_tikutaikai, 2, "3年高校駅伝北陸地区大会"},
                              title_case{&koukou_relay_ekidenkoukou, 0, "3年全国高校駅伝"},
                              title_case{&koukou_relay_ekidenima, 0, "3年春の高校居間駅伝"}}) {
    SCOPED_TRACE(c.want);
    race.d = c.d;
    race.make(3, 2, 3);
    for (int i = 0; i < 3; ++i) race.run(i, 20.0, i);
    view_3d = 0;  // the high-school view knows no course strip
    koukou_race_view(*c.d, c.area);
    EXPECT_EQ(view_3d, 1);
    const Text* t = find(c.want);
    ASSERT_NE(t, nullptr) << page().dump();
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->y, 0);
    EXPECT_FALSE(has("BackSpaceキーで2D/3D切替"));
    EXPECT_TRUE(has("SPACEキーでスタート"));
    EXPECT_TRUE(has("イベント終了＞＞"));
  }
}

// The side panel and the record lines with high-school data.
TEST_F(KoukouView, OverlaysWithHighSchoolData) {
  race.d = &koukou_relay_tikutaikai;
  race.make(3, 2, 30);
  race.run(0, 20.0, 0);
  race.run(1, 25.0, 1);
  race.run(2, 30.0, 2);  // the tail
  senshu_koukou_rec& r1 = race.runner(1, 0);
  r1.fatigue = 40;
  r1.condition = 77;
  r1.limit_breaks = 3;
  // the tail 2.38 km into stage 1, slot 1 2.856 km into it: its runner is second
  // of the stage at the point every runner has passed
  replay_time = 23.8 * 30.0;
  replay_paused = 1;
  camera_rank = -1;
  camera_team = 1;
  struct year_case {
    int year;
    int meet_year;  // 0: no record
    bool lines;
  };
  for (const year_case& c : {year_case{1, 1, false}, year_case{2, 0, false}, year_case{2, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "year " << c.year << " record of " << c.meet_year);
    game_year = c.year;
    std::memset(&hikakukiroku, 0, sizeof hikakukiroku);
    if (c.meet_year) {
      hikakukiroku.meet_record_year = c.meet_year;
      copy_name(hikakukiroku.meet_record_univ, "記録高校");
      hikakukiroku.stage_record_years[0] = c.meet_year;
      copy_name(hikakukiroku.stage_record_holders[0], "記録者");
      copy_name(hikakukiroku.stage_record_univs[0], "記録高校");
      for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 30; ++r) hikakukiroku.meet_record_rows[k][r] = hikakukiroku.stage_record_rows[k][r] = 24.0;
    }
    koukou_race_view(*race.d, 0);
    EXPECT_TRUE(has("個人2位(全員通過2.3km地点)")) << page().dump();
    EXPECT_TRUE(has("疲労25 調子77 突破3")) << "the fatigue before the race, no 粘/スパ";
    EXPECT_FALSE(has("粘"));
    EXPECT_EQ(has("と大会記録(1年に記録 記録高校)との差"), c.lines);
    EXPECT_EQ(has("+28秒=選手1_0(1)高校001と区間記録(1年に記録 記録者(0)記録高校)との差"), c.lines);
  }
  // an injured runner's card shows his fatigue as stored
  r1.injured = 1;
  koukou_race_view(*race.d, 0);
  EXPECT_TRUE(has("怪我有 疲労40 調子77"));
  // a school without a runner on its stage: no card, no line
  r1.injured = 0;
  race.leave_out(1, 0);
  koukou_race_view(*race.d, 0);
  EXPECT_FALSE(has("走者=1区"));
  EXPECT_FALSE(has("疲労25"));
}

// The lap panel by the stage's length, the record gaps at a stage start, and
// no gap to a finished school.
TEST_F(KoukouView, LapPanelStageStartAndFinishedNeighbours) {
  race.d = &koukou_relay_ekidenkoukou;
  side_panel_toggle = 1;
  camera_rank = 0;
  for (int rows : {95, 90}) {
    SCOPED_TRACE(rows);
    race.make(2, 1, rows);
    race.run(0, 20.0, 0);
    race.run(1, 21.0, 1);
    replay_time = 5000.0;  // both home: the last stage's laps
    koukou_race_view(*race.d, 0);
    EXPECT_TRUE(has(" 8~ 9km 3分20秒"));
    EXPECT_EQ(has(" 9~last 1分40秒"), rows == 95);
  }
  // at the start of stage 2, level with the records: +0 s for the meet and the stage
  side_panel_toggle = 0;
  game_year = 2;
  race.make(2, 2, 10);
  race.run(0, 20.0, 0);
  race.run(1, 30.0, 1);
  hikakukiroku.meet_record_year = 1;
  hikakukiroku.stage_record_years[1] = 1;
  for (int k = 0; k < 2; ++k)
    for (int r = 0; r < 10; ++r) hikakukiroku.meet_record_rows[k][r] = hikakukiroku.stage_record_rows[k][r] = 20.0;
  replay_time = 200.0;
  koukou_race_view(*race.d, 0);
  EXPECT_TRUE(has("+0秒=高校000と大会記録")) << page().dump();
  EXPECT_TRUE(has("+0秒=選手0_1(2)高校000と区間記録"));
  EXPECT_TRUE(has("後333m"));
  // the leader home: the school behind it shows no gap to it
  replay_time = 500.0;
  camera_rank = 1;
  koukou_race_view(*race.d, 0);
  EXPECT_EQ(text_at(400, 75), "") << "no gap to the finished leader";
  EXPECT_EQ(text_at(600, 75), "");
  EXPECT_TRUE(has("カメラ＝2位(高校001)"));
}

TEST_F(KoukouView, EntryPagesOfTheSpringMeet) {
  spring_field(race);
  race.runner(37, 0).best_5000 = NO_BEST_TIME_F;  // never run
  const relay_view_source s = koukou_live_source(*race.d);
  kukan_entry_draw(s);
  EXPECT_TRUE(has("1/8頁"));
  EXPECT_EQ(count_rows_at(2), 20);
  EXPECT_TRUE(has("突破"));
  EXPECT_FALSE(has("粘り"));
  EXPECT_FALSE(has("スパ"));
  EXPECT_TRUE(has("←→で表示区間切り替え、↑↓でページ切替、Eキーで戻る"));
  EXPECT_TRUE(has("所属高校"));
  EXPECT_TRUE(has("1500best"));
  // Up on page 1 shows the last page: ten rows
  run_page(ekidenima_kukan_entry_view, {DIK_UP}, DIK_E);
  EXPECT_EQ(kukan_entry_page, 7);
  EXPECT_TRUE(saw_text("8/8頁"));
  kukan_entry_draw(s);
  EXPECT_EQ(count_rows_at(2), 10);
  EXPECT_EQ(find("選手140_0(1)")->y, 150);
  // by the 5000 m best (falling with the slot) the never-run best comes last, its cell empty
  kukan_entry_sort = 2;
  kukan_entry_draw(s);
  const Text* last = find("選手37_0(1)");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->y, 150 + 25 * 9);
  EXPECT_EQ(text_at(360, last->y), "");  // no time: an empty cell
  EXPECT_NE(text_at(260, last->y), "");
  EXPECT_EQ(text_at(2, 150), "選手8_0(1)") << "the others by their bests, 900 - slot";
  // Down on the last page shows page 1; a heading click sorts from page 1
  run_page(ekidenima_kukan_entry_view, {DIK_DOWN}, DIK_E);
  EXPECT_EQ(kukan_entry_page, 0);
  kukan_entry_page = 3;
  reset();
  click(170, 130);
  key(DIK_E);
  ekidenima_kukan_entry_view();
  EXPECT_EQ(kukan_entry_sort, 0);
  EXPECT_EQ(kukan_entry_page, 0);
  // by the exact bests, not their whole seconds: 751.2 before 751.9
  race.runner(148, 0).best_5000 = 751.9;
  race.runner(149, 0).best_5000 = 751.2;
  kukan_entry_sort = 2;
  kukan_entry_draw(koukou_live_source(*race.d));
  EXPECT_EQ(text_at(2, 150), "選手149_0(1)");
  EXPECT_EQ(text_at(2, 175), "選手148_0(1)");
  // a page and a stage left by a bigger meet open page 1 and stage 1
  race.d = &koukou_relay_ekidenkoukou;
  race.make(58, 2, 2);
  for (int i = 0; i < 58; ++i) race.run(i, 20.0, i);
  kukan_entry_page = 7;
  kukan_entry_stage = 5;
  run_page(ekidenkoukou_kukan_entry_view, {}, DIK_E);
  EXPECT_EQ(kukan_entry_page, 0);
  EXPECT_EQ(kukan_entry_stage, 0);
  EXPECT_TRUE(saw_text("1/3頁"));
}

TEST_F(KoukouView, PassingOrderAtTheTailAndPaged) {
  race.d = &koukou_relay_ekidenkoukou;
  race.make(3, 3, 40);
  race.run(0, 20.0, 0);
  race.run(1, 25.0, 1);
  race.run(2, 30.0, 2);  // the tail, 3.47 km into stage 3
  player_koukou = race.first + 1;
  replay_time = 114.7 * 30.0;
  koukou_race_view(*race.d, 0);  // the frame the page reads
  const relay_view_source s = koukou_live_source(*race.d);
  passing_order_stage = 2;
  passing_order_draw(s);
  EXPECT_TRUE(has("3区(4.0km) 3.4km地点(最後尾通過の地点)")) << page().dump();
  EXPECT_TRUE(has("1/1頁"));
  EXPECT_TRUE(has("←→で表示区間切り替え、↑↓でページ切替、Rキーで戻る"));
  // 34 rows of the stage in every sum: the team after 114 rows, the runner after 34
  const Text* team = find(" 0時間47分30秒");
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->y, 150 + 25);
  const Text* runner = find("14分10秒");
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->y, 150 + 25);
  // the player's school framed in both lists
  int framed = 0;
  for (const Rect& r : page().rects)
    framed += r.color == pack_color(255, 0, 0) && (r.y1 == 148 + 25 || r.y1 == 147 + 25) ? 1 : 0;
  EXPECT_EQ(framed, 4);
  // a stage ahead of the tail: the notice
  replay_time = 50 * 30.0;
  koukou_race_view(*race.d, 0);
  passing_order_draw(koukou_live_source(*race.d));
  EXPECT_TRUE(has("まだ最後尾がたどり着いていない区間です"));
  EXPECT_EQ(text_at(50, 125), "高校名");
  EXPECT_EQ(text_at(160, 125), "走破タイム");
  EXPECT_EQ(text_at(700, 125), "所属高校");
  // all finished: the orders at the stage end from the stored places
  replay_time = 10000.0;
  koukou_race_view(*race.d, 0);
  passing_order_draw(koukou_live_source(*race.d));
  EXPECT_TRUE(has("3区(4.0km)終了時点　チーム通過順位・個人区間順位"));
  EXPECT_EQ(find("選手2_2(1)")->y, 150 + 50);
  // the spring meet's last page holds the last ten schools
  spring_field(race);
  replay_time = 10000.0;
  koukou_race_view(*race.d, 0);
  passing_order_page = 7;
  passing_order_stage = 0;
  passing_order_draw(koukou_live_source(*race.d));
  EXPECT_TRUE(has("8/8頁"));
  EXPECT_EQ(find("141位")->y, 150);
  EXPECT_EQ(find("150位")->y, 150 + 25 * 9);
  EXPECT_FALSE(has("140位"));
}

// The playback loop of a regional meet of six schools.
class KoukouPlayback : public KoukouView {
 protected:
  void SetUp() override {
    KoukouView::SetUp();
    race.d = &koukou_relay_tikutaikai;
    race.make(6, 2, 3);
    for (int i = 0; i < 6; ++i) race.run(i, 20.0 + i, i);
    koukou_view_area = 0;
    set_guard(20000, 0);
  }
  // Runs the loop over the script, then ends the event with Enter, Enter.
  void play(const std::function<void()>& script) {
    reset();
    game_mode = 0;
    script();
    key_down(DIK_RETURN);
    wait_pumps(60);
    key_up(DIK_RETURN);
    wait_text("本当にイベントを終了してよろしいですか？");
    key(DIK_RETURN);
    race_playback_loop(row_);
    EXPECT_NE(game_mode, MODE_QUIT) << guard_message() << page().dump();
    EXPECT_EQ(steps_left(), 0u) << "the loop ended before the script's own end";
  }
  playback_relay row_ = playback_tikutaikai;
};

TEST_F(KoukouPlayback, CameraRingOverPlacesThenSlots) {
  struct row {
    int rank, team, key, want_rank, want_team;
  };
  for (const row& c : {row{4, -1, DIK_2, 5, -1}, row{5, -1, DIK_2, -1, 0}, row{-1, 3, DIK_2, -1, 4},
                       row{-1, 5, DIK_2, 0, -1}, row{0, -1, DIK_8, -1, 5}, row{-1, 0, DIK_8, 5, -1},
                       row{2, -1, DIK_Y, -1, 0}}) {  // the player's school is not in the field: slot 0
    SCOPED_TRACE(testing::Message() << c.rank << " " << c.team << " key " << c.key);
    camera_rank = c.rank;
    camera_team = c.team;
    play([&] { key(c.key); });
    EXPECT_EQ(camera_rank, c.want_rank);
    EXPECT_EQ(camera_team, c.want_team);
  }
}

TEST_F(KoukouPlayback, PromptsPagesAndKeysOfNoUse) {
  // Escape at either fixed-point prompt changes nothing
  for (const char* second : {static_cast<const char*>(nullptr), "\x1b"}) {
    fixed_point_stage = 0;
    fixed_point_row = 2;
    fixed_point_distance = 200.0;
    play([&] {
      key(DIK_9);
      if (second) {
        type("2\r");
        type(second);
      } else {
        type("\x1b");
      }
    });
    EXPECT_EQ(fixed_point_stage, 0);
    EXPECT_EQ(fixed_point_row, 2);
    EXPECT_EQ(fixed_point_distance, 200.0);
    EXPECT_EQ(fixed_point_camera, 0);
  }
  // G on a finished school: its graph over the whole race; B: the region's
  // time analysis (no time-loss file written here)
  koukou_view_tables(*race.d);  // the places the graph draws, as the race routine leaves them
  replay_time = 5000.0;
  camera_rank = 0;
  record_frames(400);
  play([] {
    key(DIK_G);
    wait_text("戻る(Gキー)");
    key(DIK_G);
    key(DIK_B);
    wait_text("データが見つかりません。Hit Any Key");
    key(DIK_SPACE);
  });
  EXPECT_TRUE(saw_text("順位推移グラフ　"));
  EXPECT_TRUE(saw_text("現在順位 1位"));
  // what the row hands G and B: the slot and the course length; the meet and the area
  static int graph_slot, analysis_kind;
  static double graph_distance;
  graph_slot = analysis_kind = -1;
  graph_distance = -1.0;
  row_.rank_graph = [](int slot, double d) {
    graph_slot = slot;
    graph_distance = d;
  };
  row_.analysis = [](int kind) { analysis_kind = kind; };
  play([] {
    key(DIK_G);
    wait_pumps(4);
    key(DIK_B);
    wait_pumps(4);
  });
  EXPECT_EQ(graph_slot, 0);
  EXPECT_EQ(graph_distance, 600.0);
  EXPECT_EQ(analysis_kind, koukou_relay_tikutaikai.koukou_ekiden_kind);
  row_ = playback_tikutaikai;
  // BackSpace changes nothing
  view_3d = 1;
  play([] { key(DIK_BACK); });
  EXPECT_EQ(view_3d, 1);
  // Enter, then いいえ goes on
  play([] {
    key_down(DIK_RETURN);
    wait_pumps(60);
    key_up(DIK_RETURN);
    wait_text("本当にイベントを終了してよろしいですか？");
    click(410, 405);
  });
  // nothing on the holiday
  vacation_active = 1;
  const uint64_t before = present_count();
  race_playback_loop(playback_tikutaikai);
  EXPECT_EQ(present_count(), before);
}

}  // namespace
