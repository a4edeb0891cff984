// The playback loop driven by scripted keys: view time, speed, camera targets,
// the entries and the event end.
#include <functional>
#include <iterator>

#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_replay.h"
#include "univ_replay/relay_replay.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

class Playback : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    make_course(2, 3);
    for (int u : {1, 4, 6, 8, 12}) enter_team(u, 20.0, u);
    set_guard(20000, 0);
  }
  // Runs the November loop over the script, then ends the event with Enter,
  // Enter; true when the script's own keys ended it.
  bool play(const std::function<void()>& script, const playback_relay& row = playback_ekiden11) {
    bool ended_by_script = true;
    script();
    call([&] { ended_by_script = false; });
    enter_held();
    wait_text("本当にイベントを終了してよろしいですか？");
    key(DIK_RETURN);
    race_playback_loop(row);
    EXPECT_NE(game_mode, MODE_QUIT) << guard_message() << page().dump();
    return ended_by_script;
  }
};

TEST_F(Playback, ViewTimeKeys) {
  const view_time_case cases[] = {
      {"shift+ctrl+right", 0.0, {DIK_LSHIFT, DIK_LCONTROL, DIK_RIGHT}, 4200.0},
      {"right", 100.0, {DIK_RIGHT}, 160.0},
      {"shift+left", 1000.0, {DIK_RSHIFT, DIK_LEFT}, 400.0},
      {"left at 30 s", 30.0, {DIK_LEFT}, 0.0},
      {"right at 359990 s", 359990.0, {DIK_RIGHT}, 360000.0},
  };
  for (const view_time_case& c : cases) {
    SCOPED_TRACE(c.what);
    replay_time = c.from;
    replay_paused = 1;
    EXPECT_FALSE(play([&] { hold(c.keys); }));
    EXPECT_DOUBLE_EQ(replay_time, c.want);
  }
}

TEST_F(Playback, SpeedPauseAndStep) {
  play([] {
    for (int i = 0; i < 12; ++i) hold({DIK_UP});
  });
  EXPECT_EQ(replay_speed_level, 9);
  reset();
  game_mode = 0;
  play([] {
    for (int i = 0; i < 20; ++i) hold({DIK_DOWN});
  });
  EXPECT_EQ(replay_speed_level, -9);

  // running: every pass adds step x (1 + 0.1 level)
  reset();
  game_mode = 0;
  replay_speed_level = 0;
  replay_time = 0.0;
  replay_paused = 1;
  play([] {
    hold({DIK_Q});
    type("1\r");
    hold({DIK_SPACE});
  });
  EXPECT_DOUBLE_EQ(replay_step, 0.01);
  EXPECT_EQ(replay_paused, 0);
  EXPECT_GT(replay_time, 0.0);
  EXPECT_LT(replay_time, 0.2);
}

TEST_F(Playback, CameraTargets) {
  struct row {
    const char* what;
    int rank, team;
    int key;
    int want_rank, want_team;
  };
  const row cases[] = {
      {"2 from the last place", 4, -1, DIK_2, -1, 1},
      {"2 from an id", -1, 4, DIK_NUMPAD2, -1, 6},
      {"2 from the highest id", -1, 12, DIK_2, 0, -1},
      {"8 from place 1", 0, -1, DIK_8, -1, 12},
      {"8 from the lowest id", -1, 1, DIK_8, 4, -1},
      {"8 from a place", 3, -1, DIK_NUMPAD8, 2, -1},
      {"T", -1, 6, DIK_T, 0, -1},
      {"Y", 2, -1, DIK_Y, 0, -1},  // the player's university (3) does not run: place 1
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    camera_rank = c.rank;
    camera_team = c.team;
    fixed_point_camera = c.key == DIK_T || c.key == DIK_Y ? 1 : 0;
    play([&] { key(c.key); });
    EXPECT_EQ(camera_rank, c.want_rank);
    EXPECT_EQ(camera_team, c.want_team);
    if (c.key == DIK_T || c.key == DIK_Y) {
      EXPECT_EQ(fixed_point_camera, 0);
    }
  }
  // without the player's university Y follows slot 0 when it runs, not place 1;
  // the player's university when it runs
  for (int u : {0, 3}) {
    SCOPED_TRACE(u);
    reset();
    game_mode = 0;
    enter_team(u, 20.0, 5);
    camera_rank = 2;
    camera_team = -1;
    play([] { key(DIK_Y); });
    EXPECT_EQ(camera_rank, -1);
    EXPECT_EQ(camera_team, u);
  }
}

// Digits 4 and 6, on the main row or the pad, turn the camera round on the 3D
// page. In the university relays and their replays the four keys are one test:
// a pass turns it once whichever of them are down. In the high-school relays
// and their replays 4 and 6 each turn it, so both in one pass leave it as it was.
TEST_F(Playback, FacingDigits) {
  for (const playback_relay* row : {&playback_ekiden10, &playback_ekiden11, &playback_ekiden01, &replay_ekiden10,
                                    &replay_ekiden11, &replay_ekiden01})
    EXPECT_EQ(row->facing_keys_each, 0) << "university row " << row->race_code;
  for (const koukou_relay_desc* d : {&koukou_relay_yosenkoukou, &koukou_relay_tikutaikai, &koukou_relay_ekidenkoukou,
                                     &koukou_relay_ekidenima}) {
    EXPECT_EQ(d->playback->facing_keys_each, 1) << "high-school row " << d->koukou_ekiden_kind;
    EXPECT_EQ(koukou_replay_row(*d).facing_keys_each, 1) << "high-school replay " << d->koukou_ekiden_kind;
  }
  // the loop over the November relay's row, as it is and with the
  // high-school setting
  struct row {
    const char* what;
    int each;
    int three_d;
    std::initializer_list<int> down;  // pressed in this order, released in the same order
    int want;
  };
  const row cases[] = {
      {"university: 4", 0, 1, {DIK_4}, 1},
      {"university: numpad 6", 0, 1, {DIK_NUMPAD6}, 1},
      {"university: 4 and numpad 4", 0, 1, {DIK_4, DIK_NUMPAD4}, 1},
      {"university: 4 and 6", 0, 1, {DIK_4, DIK_6}, 1},
      {"university: numpad 4 and numpad 6", 0, 1, {DIK_NUMPAD4, DIK_NUMPAD6}, 1},
      {"university: all four", 0, 1, {DIK_4, DIK_NUMPAD4, DIK_6, DIK_NUMPAD6}, 1},
      {"university on the strip: 4", 0, 0, {DIK_4}, 0},
      {"high school: 6", 1, 1, {DIK_6}, 1},
      {"high school: numpad 4", 1, 1, {DIK_NUMPAD4}, 1},
      {"high school: 4 and numpad 4", 1, 1, {DIK_4, DIK_NUMPAD4}, 1},
      {"high school: 4 and 6", 1, 1, {DIK_4, DIK_6}, 0},
      {"high school: numpad 4 and 6", 1, 1, {DIK_NUMPAD4, DIK_6}, 0},
      {"high school on the strip: 4 and 6", 1, 0, {DIK_4, DIK_6}, 0},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    game_mode = 0;
    view_3d = c.three_d;
    camera_facing = 0;
    playback_relay p = playback_ekiden11;
    p.facing_keys_each = c.each;
    play(
        [&] {
          for (int k : c.down) key_down(k);
          for (int k : c.down) key_up(k);
        },
        p);
    EXPECT_EQ(camera_facing, c.want);
  }
}

TEST_F(Playback, CameraTargetsWithoutTeams) {
  make_course(2, 3);  // nobody runs
  for (int k : {DIK_2, DIK_8}) {
    camera_rank = 0;
    camera_team = -1;
    play([&] { key(k); });
    EXPECT_EQ(camera_rank, 0);
    EXPECT_EQ(camera_team, -1);
  }
  EXPECT_EQ(page().models, 0);
}

TEST_F(Playback, FixedPointEntry) {
  fixed_point_stage = 0;
  fixed_point_row = 2;
  fixed_point_distance = 200.0;
  // Escape at the second question keeps the old point
  play([] {
    key(DIK_9);
    type("2\r");
    type("\x1b");
  });
  EXPECT_EQ(fixed_point_stage, 0);
  EXPECT_EQ(fixed_point_row, 2);
  EXPECT_EQ(fixed_point_distance, 200.0);
  EXPECT_EQ(fixed_point_camera, 0);
  // a point on the stage end
  reset();
  game_mode = 0;
  play([] {
    key(DIK_NUMPAD9);
    type("1\r");
    type("3\r");
  });
  EXPECT_EQ(fixed_point_stage, 0);
  EXPECT_EQ(fixed_point_row, 3);
  EXPECT_EQ(fixed_point_distance, 300.0);
  EXPECT_EQ(fixed_point_camera, 1);
  // digits 8 and 2 do nothing while it is on
  reset();
  game_mode = 0;
  camera_rank = 1;
  play([] { key(DIK_2); });
  EXPECT_EQ(camera_rank, 1);
}

TEST_F(Playback, EventEnd) {
  // いいえ goes on
  EXPECT_FALSE(play([] {
    enter_held();
    wait_text("本当にイベントを終了してよろしいですか？");
    click(410, 405);
  }));
  // はい ends
  reset();
  game_mode = 0;
  EXPECT_TRUE(play([] {
    click(900, 5);
    wait_text("本当にイベントを終了してよろしいですか？");
    click(410, 205);
  }));
  // a second Enter ends
  reset();
  game_mode = 0;
  EXPECT_TRUE(play([] {
    enter_held();
    wait_text("本当にイベントを終了してよろしいですか？");
    key(DIK_RETURN);
  }));
}

// G opens the rank graph of the followed team up to its distance (beyond the
// finish by final place on the 3D page); a finished team on the strip
// (distance 0 there) gets the whole course; nothing with the fixed-point
// camera. University 1's place is the point's number, so the current place
// tells how many 100 m points the graph reached.
TEST_F(Playback, RankGraphDistance) {
  for (int k = 0; k < 2; ++k)
    for (int r = 0; r < 3; ++r) rank_transition_table[1 * MAX_STAGES * MAX_ROWS + k * MAX_ROWS + r] = k * 3 + r;
  struct row {
    int view, fixed;
    double t;
    const char* want;  // nullptr: the graph does not open
  };
  for (const row& c : {row{1, 0, 30.0, "現在順位 1位"}, row{0, 0, 30.0, "現在順位 1位"},
                       row{0, 0, 500.0, "現在順位 6位"}, row{1, 0, 500.0, "現在順位 6位"}, row{1, 1, 30.0, nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.view << " " << c.t);
    view_3d = c.view;
    fixed_point_camera = c.fixed;
    replay_time = c.t;
    camera_rank = 0;
    record_frames(400);
    const uint64_t since = present_count();  // the recorder keeps the frames of the cases before
    auto shown = [&](const char* text) {
      for (const auto& f : frames())
        if (f.index >= since && f.has(text)) return true;
      return false;
    };
    play([] {
      key(DIK_G);
      wait_pumps(5);
      click(10, 20);  // 戻る of the graph
    });
    if (c.want) {
      EXPECT_TRUE(shown(c.want));
    } else {
      EXPECT_FALSE(shown("現在順位"));
    }
  }
}

// B opens the time analysis of the race (here without its time-loss file: the
// message, then back to the view).
TEST_F(Playback, AnalysisKey) {
  record_frames(400);
  play([] {
    key(DIK_B);
    wait_text("データが見つかりません。Hit Any Key");
    key(DIK_A);
  });
  EXPECT_TRUE(saw_text("データが見つかりません。Hit Any Key"));
}

TEST_F(Playback, NoFrameOnHoliday) {
  vacation_active = 1;
  const uint64_t before = present_count();
  race_playback_loop(playback_ekiden11);
  EXPECT_EQ(present_count(), before);
}

TEST_F(Playback, ReentryKeepsTheViewState) {
  event_computed = 1;
  replay_time = 1234.0;
  camera_rank = 2;
  view_3d = 0;
  close_window();
  univ_ekiden_race(relay_ekiden11);
  EXPECT_EQ(replay_time, 1234.0);
  EXPECT_EQ(camera_rank, 2);
  EXPECT_GT(present_count(), 1u);
}

}  // namespace
