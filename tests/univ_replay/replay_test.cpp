// The replay of a previous edition through the playback loop's replay row:
// the end without a question, the set-up once per visit of the edition's page,
// the edition's own runners by slot, its analysis, graph and course pages.
#include <cstring>
#include <functional>
#include <string>

#include "kit/keys.h"
#include "race_tools/time_analysis.h"
#include "kit/kit.h"
#include "race_view/last_race_page.h"
#include "univ_ekiden/newyear.h"
#include "univ_replay/relay_replay.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

const playback_relay& replay_row(const univ_relay_desc* d) {
  return d == &relay_ekiden10 ? replay_ekiden10 : d == &relay_ekiden11 ? replay_ekiden11 : replay_ekiden01;
}

// True when some frame presented since `since` shows the text.
bool shown_since(uint64_t since, const char* text) {
  for (const Frame& f : frames())
    if (f.index >= since && f.has(text)) return true;
  return false;
}

class Replay : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    // the live course: 3 stages of 4 rows; the player's university 3 runs in it
    make_course(3, 4);
    for (int u : {0, 3, 9}) enter_team(u, 30.0, u == 0 ? 0 : u == 3 ? 1 : 2);
    // the edition: 2 stages of 3 rows; 3 does not run in it
    make_edition(2, 3);
    for (int u : {2, 5, 7, 11}) enter_edition_team(u, 20.0 + u, u == 2 ? 0 : u == 5 ? 1 : u == 7 ? 2 : 3);
    replay_prepared = 0;
    set_guard(20000, 0);
    record_frames(400);
  }
  // Runs the replay over the script, then Enter; true when the script's own
  // keys ended it. A question is never expected.
  bool play(const std::function<void()>& script, const playback_relay* row = nullptr) {
    row = row ? row : &replay_row(relay);
    bool ended_by_script = true;
    const uint64_t since = present_count();
    script();
    wait_pumps(60);  // the camera target search pumps once per candidate
    call([&] { ended_by_script = false; });
    if (row->confirm_end) {
      enter_held();
      wait_text("本当にイベントを終了してよろしいですか？");
    }
    key(DIK_RETURN);
    race_playback_loop(*row);
    EXPECT_NE(game_mode, MODE_QUIT) << guard_message() << page().dump();
    if (!row->confirm_end) {
      EXPECT_FALSE(shown_since(since, "本当にイベントを終了してよろしいですか？"));
    }
    return ended_by_script;
  }
  void again() {
    reset();
    record_frames(400);
    game_mode = 0;
  }
};

// Enter and the end label leave at once, without the question, 200 ms after
// the pass that took them.
TEST_F(Replay, LeavesWithoutQuestionAfter200ms) {
  struct row {
    const char* what;
    std::function<void()> leave;
  };
  const row cases[] = {{"Enter", [] { key(DIK_RETURN); }}, {"end label", [] { click(900, 5); }}};
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t asked = 0, left = 0;
    EXPECT_TRUE(play([&] {
      wait_pumps(5);
      call([&] { asked = now_ms(); });
      c.leave();
    }));
    left = now_ms();
    EXPECT_GE(left - asked, 200);
    EXPECT_LT(left - asked, 300);
    EXPECT_TRUE(saw_text("戻る　　　　＞＞"));
    again();
  }
}

// The first entry of a visit: paused at 0, no fixed point, the top-down
// camera off at its start, the camera on the player's university when it ran
// in the edition (not the live race), else on place 1. Whatever a save or a
// live view left in the shared fields does not carry over.
TEST_F(Replay, FirstEntryOfAVisit) {
  struct row {
    const char* what;
    bool runs_in_edition;
  };
  for (const row c : {row{"the player's university did not run (it runs live)", false}, row{"it ran", true}}) {
    SCOPED_TRACE(c.what);
    if (c.runs_in_edition) enter_edition_team(3, 25.0, 4);
    replay_prepared = 0;
    replay_time = 5000.0;
    replay_paused = 0;
    camera_rank = 5;
    camera_team = -1;
    fixed_point_camera = 1;
    fixed_point_stage = 1;
    fixed_point_row = 2;
    fixed_point_distance = 500.0;
    topdown_camera = 1;
    topdown_pos = 300.0f;
    topdown_height = 100.0f;
    topdown_side = 7;
    int32_t camera_on_entry_rank = -9, camera_on_entry_team = -9;
    bool start_prompt = false;
    play([&] {
      wait_pumps(3);
      call([&] {
        camera_on_entry_rank = camera_rank;
        camera_on_entry_team = camera_team;
        start_prompt = page().has("SPACEキーでスタート");
      });
    });
    EXPECT_EQ(replay_prepared, 1);
    EXPECT_EQ(replay_time, 0.0);
    EXPECT_EQ(replay_paused, 1);
    EXPECT_TRUE(start_prompt);
    EXPECT_EQ(camera_on_entry_rank, c.runs_in_edition ? -1 : 0);
    EXPECT_EQ(camera_on_entry_team, c.runs_in_edition ? 3 : -1);
    EXPECT_EQ(fixed_point_camera, 0);
    EXPECT_EQ(fixed_point_distance, 0.0);
    EXPECT_EQ(topdown_camera, 0);
    EXPECT_EQ(topdown_pos, 0.0f);
    EXPECT_EQ(topdown_height, 2500.0f);
    EXPECT_EQ(topdown_side, 0);
    again();
  }
}

// Closing and reopening from the same page keeps time, pause, camera and
// fixed point; once the page has been left (replay_prepared 0) the next
// replay starts again, paused at 0.
TEST_F(Replay, ReopenGoesOnUntilThePageIsLeft) {
  play([] {
    hold({DIK_RIGHT});
    hold({DIK_RIGHT});
    key(DIK_2);  // place 2
    key(DIK_9);
    type("2\r");
    type("1\r");
  });
  ASSERT_EQ(replay_time, 120.0);
  ASSERT_EQ(fixed_point_camera, 1);
  const int32_t rank = camera_rank;
  struct kept {
    double time;
    int32_t paused, rank, team, fixed, stage, row;
    double distance;
    bool operator==(const kept&) const = default;
  };
  auto now = [] {
    return kept{replay_time,       replay_paused,   camera_rank,     camera_team,
                fixed_point_camera, fixed_point_stage, fixed_point_row, fixed_point_distance};
  };
  const kept before = now();
  EXPECT_EQ(before, (kept{120.0, 1, rank, -1, 1, 1, 1, 400.0}));
  again();
  play([] {});
  EXPECT_EQ(now(), before);
  // the page left: a fresh start
  again();
  replay_prepared = 0;
  play([] {});
  EXPECT_EQ(now(), (kept{0.0, 1, 0, -1, 0, 0, 0, 0.0}));
}

// Keys whose meaning the replay row changes or that read the edition.
TEST_F(Replay, RowKeys) {
  struct row {
    const char* what;
    std::function<void()> before;
    std::function<void()> script;
    std::function<void(uint64_t since)> check;
  };
  const row cases[] = {
      {"Z puts the side offset back as well", [] {},
       [] {
         key(DIK_P);
         wait_pumps(2);
         call([] {
           topdown_side = 7;
           topdown_pos = 900.0f;
         });
         key(DIK_Z);
       },
       [](uint64_t) {
         EXPECT_EQ(topdown_side, 0);
         EXPECT_EQ(topdown_pos, 0.0f);
       }},
      {"G on a team finished on the strip: the edition's graph over its whole course",
       [] {
         view_3d = 0;
         for (int k = 0; k < 2; ++k)  // university 2's place is the point's number
           for (int r = 0; r < 3; ++r) rank_transition_table[2 * MAX_STAGES * MAX_ROWS + k * MAX_ROWS + r] = k * 3 + r;
       },
       [] {
         hold({DIK_LCONTROL, DIK_RIGHT});  // everyone home
         key(DIK_G);
         wait_text("戻る(Gキー)");
         click(10, 10);
       },
       [](uint64_t since) {
         EXPECT_TRUE(shown_since(since, "順位推移グラフ　前回02大学")) << page().dump();
         EXPECT_TRUE(shown_since(since, "現在順位 6位"));
       }},
      {"B at the finish: the edition's analysis, and its speed graph from a left press",
       [this] {
         // time-loss records of the edition's runner slots
         std::memset(eikyou_table, 0, sizeof eikyou_table);
         for (eikyou_rec& e : eikyou_table) e.kukan = e.runner = -1;
         for (int i = 0; i < edition_slots; ++i) {
           const senshu_univ_rec& r = last_senshu_univ_table[i];
           eikyou_rec& e = eikyou_table[i];
           e.runner = i;
           e.team = r.univ_id;
           e.kukan = relay_entry(r, relay->kind);
           copy_name(e.name, "記録の名");
           e.grade = r.grade;
           e.raw_time = e.run_time = r.race_history[relay->kind].time[r.grade - 1];
         }
         qvtest::write_file(dir.file("data/kako/ekiden11/eikyou.dat"),
                            std::string(reinterpret_cast<const char*>(eikyou_table), sizeof eikyou_table));
         analysis_stage = analysis_sort_column = analysis_scroll_x = 0;
       },
       [] {
         hold({DIK_LCONTROL, DIK_RIGHT});  // everyone home
         key(DIK_B);
         wait_text("前回02");
         mouse_move(300, 155);  // row 0's time
         mouse_down(MOUSE_LEFT);
         wait_pumps(3);
         mouse_up(MOUSE_LEFT);
         wait_text("スピード推移グラフ");
         click(10, 10);  // 戻る of the graph
         wait_pumps(5);
         key(DIK_B);
       },
       [](uint64_t since) {
         EXPECT_TRUE(shown_since(since, "1区(0.3km) スピード推移グラフ　前回2_0(1年) 前回02 ")) << page().dump();
         for (const Frame& f : frames()) {
           if (f.index < since) continue;
           for (const char* live : {"大学00", "大学03", "大学09", "選手0_", "選手3_", "選手9_"}) EXPECT_FALSE(f.has(live));
         }
       }},
      {"コース紹介: the edition's course", [] {},
       [] {
         click(840, 38);
         wait_text("全");
         click(20, 24);
       },
       [](uint64_t since) {
         EXPECT_TRUE(shown_since(since, "全2区間　合計0.6km"));
         EXPECT_FALSE(shown_since(since, "全3区間　合計1.2km"));
       }},
      {"Y without the player's university in the edition: place 1", [] {},
       [] {
         key(DIK_2);
         key(DIK_Y);
       },
       [](uint64_t) {
         EXPECT_EQ(camera_rank, 0);
         EXPECT_EQ(camera_team, -1);
       }},
      {"2 from the last of four places: the lowest id of the edition", [] {},
       [] {
         for (int i = 0; i < 4; ++i) key(DIK_2);
       },
       [](uint64_t) {
         EXPECT_EQ(camera_rank, -1);
         EXPECT_EQ(camera_team, 2);
       }},
      {"8 from place 1: the highest id of the edition", [] {}, [] { key(DIK_8); },
       [](uint64_t) {
         EXPECT_EQ(camera_rank, -1);
         EXPECT_EQ(camera_team, 11);
       }},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    replay_prepared = 0;
    view_3d = 1;
    c.before();
    const uint64_t since = present_count();
    EXPECT_FALSE(play(c.script));
    c.check(since);
    again();
  }
  // the live row keeps the side offset on Z
  view_3d = 1;
  play(
      [] {
        key(DIK_P);
        wait_pumps(2);
        call([] { topdown_side = 7; });
        key(DIK_Z);
      },
      &playback_ekiden11);
  EXPECT_EQ(topdown_side, 7);
}

// The number entry fails only when the window goes away: at either
// fixed-point question that changes nothing and ends the replay.
TEST_F(Replay, WindowGoneAtTheFixedPointQuestions) {
  for (int question : {1, 2}) {
    SCOPED_TRACE(question);
    replay_prepared = 1;  // reopened: the set-up keeps the point
    fixed_point_stage = 0;
    fixed_point_row = 2;
    fixed_point_distance = 200.0;
    fixed_point_camera = 0;
    key(DIK_9);
    if (question == 2) type("2\r");
    wait_text(question == 1 ? "表示したい定点が存在する区間を入力してください(例:2区なら2)"
                            : "表示したい定点を100m単位で入力してください（例:10.7km地点なら107）");
    close_window();
    race_playback_loop(replay_ekiden11);
    EXPECT_EQ(game_mode, MODE_QUIT);
    EXPECT_EQ(fixed_point_stage, 0);
    EXPECT_EQ(fixed_point_row, 2);
    EXPECT_EQ(fixed_point_distance, 200.0);
    EXPECT_EQ(fixed_point_camera, 0);
    again();
  }
}

// Slot k of the edition holds another runner than live id k: every list,
// panel and label shows the edition's runners and never a live one.
TEST_F(Replay, TheEditionsRunnersBySlot) {
  enter_edition_team(3, 25.0, 4);  // the player's university: followed
  replay_prepared = 0;
  kukan_entry_stage = passing_order_stage = 0;
  // the live runners of ids 0.. (slots of the edition's first runners) are "選手0_k"
  auto no_live_runner = [](const char* what) {
    SCOPED_TRACE(what);
    const Frame f = page();
    for (const char* live : {"選手0_", "選手3_", "選手9_"}) EXPECT_FALSE(f.has(live)) << live << f.dump();
  };
  auto has = [](const char* cp932) {
    const Frame f = page();
    EXPECT_TRUE(f.has(cp932)) << f.dump();
  };
  play([&] {
    wait_pumps(2);
    hold({DIK_RIGHT});  // 60 s: 3 on 1区 row 2 (25 s a row)
    wait_pumps(3);
    call([&] {
      has("走者=1区 前回3_0(1)");  // the runner panel
      has("前回3_0");           // the stage list and the far labels
      no_live_runner("3D page");
    });
    key(DIK_BACK);
    wait_pumps(3);
    call([&] {
      has("前回2_0(1)");  // strip labels
      no_live_runner("strip");
    });
    key(DIK_BACK);
    key(DIK_E);
    wait_text("区間エントリー");
    call([&] {
      has("前回3_0(1)");
      has("前回11_0(1)");
      no_live_runner("E page");
    });
    key(DIK_E);
    wait_text("BackSpaceキーで2D/3D切替");
    key(DIK_R);
    wait_text("チーム通過順位");
    call([&] {
      has("前回3_0(1)");
      no_live_runner("R page");
    });
    key(DIK_R);
    wait_text("BackSpaceキーで2D/3D切替");
  });
}

// The New-Year replay has no orders button nor the head coach's call, and no
// record lines whatever the year; the live view over the same world has them.
TEST_F(Replay, NewYearWithoutOrdersOrRecords) {
  relay = &relay_ekiden01;
  make_course(2, 3);
  enter_team(3, 20.0, 0);
  make_edition(2, 3);
  enter_edition_team(3, 20.0, 0);
  player_univ = 3;
  std::memset(&hikakukiroku, 0, sizeof hikakukiroku);
  hikakukiroku.meet_record_year = 1;
  copy_name(hikakukiroku.meet_record_univ, "記録大学");
  for (int k = 0; k < 2; ++k) {
    hikakukiroku.stage_record_years[k] = 1;
    for (int r = 0; r < 3; ++r) {
      hikakukiroku.meet_record_rows[k][r] = 10.0;
      hikakukiroku.stage_record_rows[k][r] = 10.0;
    }
  }
  call_request[3][1] = 1;
  call_row[1] = 1;
  camera_rank = -1;
  camera_team = 3;
  replay_time = 70.0;  // 2区 row 0: the call shows live
  for (int year : {1, 5, 30}) {
    SCOPED_TRACE(year);
    last_race_year = game_year = year;
    ekiden01_view();
    EXPECT_TRUE(page().has("指示内容確認へ"));
    EXPECT_TRUE(page().has("ここで勝負！"));
    ekiden01_replay();
    const Frame f = page();
    EXPECT_TRUE(f.has("走者=2区 前回3_1(2)")) << f.dump();
    for (const char* absent : {"指示内容確認へ", "ここで勝負！", "大会記録", "区間記録"}) EXPECT_FALSE(f.has(absent)) << absent;
  }
}

// An edition without teams: paused at 0 on place 1, no figure, empty lists;
// the whole key script runs and every page opens and closes.
TEST_F(Replay, EditionWithoutTeams) {
  make_edition(2, 3);
  replay_prepared = 0;
  int shots = 0;
  play([&] {
    wait_pumps(2);
    call([] {
      EXPECT_EQ(replay_time, 0.0);
      EXPECT_EQ(camera_rank, 0);
      EXPECT_EQ(page().models, 0);
      EXPECT_FALSE(page().has("前回"));  // no team or runner name anywhere
    });
    view_key_script([&](const char*) { ++shots; });
    key(DIK_B);  // no time-loss file: the message
    wait_text("データが見つかりません。Hit Any Key");
    key(DIK_A);
    wait_text("BackSpaceキーで2D/3D切替");
    key(DIK_G);  // nobody to follow: no graph
    wait_pumps(5);
    call([] { EXPECT_FALSE(page().has("戻る(Gキー)")); });
  });
  EXPECT_EQ(shots, 18);
  EXPECT_FALSE(guard_tripped()) << guard_message();
}

}  // namespace
