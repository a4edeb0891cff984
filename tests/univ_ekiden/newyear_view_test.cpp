// The New-Year live view: its orders button and the head coach's call drawn
// by the view at the followed team's row, and the button's click in the loop.
#include <cstring>
#include <string>

#include "kit/keys.h"
#include "kit/kit.h"
#include "univ_ekiden/newyear.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

class NewYearView : public RaceViewTest {
 protected:
  static constexpr int kPlayer = 3, kOther = 5;
  void SetUp() override {
    RaceViewTest::SetUp();
    relay = &relay_ekiden01;
    make_course(3, 100);
    enter_team(2, 19.0, 0);
    enter_team(kPlayer, 20.0, 1);
    enter_team(kOther, 21.0, 2);
    for (auto* t : {&call_request, &call_size}) std::memset(*t, 0, sizeof *t);
    for (int k = 0; k < 3; ++k) call_row[k] = 94;
    call_release_rows = 5;
    call_request[kPlayer][0] = 1;  // a request on stage 1 never shows
    call_request[kPlayer][1] = 1;
    call_size[kPlayer][1] = 2;
    camera_rank = -1;
    camera_team = kPlayer;
  }
  // One frame with the player's runner halfway through row `row` of stage `stage` (0-based).
  static Frame frame_at(int stage, int row) {
    replay_time = (100 * stage + row + 0.5) * 20.0;
    ekiden01_view();
    return page();
  }
  static const Text* shout(const Frame& f) { return f.find("ここで勝負！"); }
};

TEST_F(NewYearView, CallShowsForTheFollowedTeamAtItsRows) {
  struct row_case {
    const char* what;
    int stage, row, follow, fixed, facing;
    int shout_x;  // 512 - 3 x size; 0: no call drawn
  } cases[] = {
      {"before the call's rows", 1, 90, kPlayer, 0, 0, 0},
      {"three rows ahead: small", 1, 91, kPlayer, 0, 0, 512 - 36},
      {"the first release rows: medium", 1, 95, kPlayer, 0, 0, 512 - 90},
      {"the last rows: its size", 1, 98, kPlayer, 0, 1, 512 - 240},
      {"after the release", 1, 99, kPlayer, 0, 0, 0},
      {"stage 1", 0, 95, kPlayer, 0, 0, 0},
      {"another team followed", 1, 98, kOther, 0, 0, 0},
      {"the fixed-point camera", 1, 98, kPlayer, 1, 0, 0},
  };
  for (const row_case& c : cases) {
    SCOPED_TRACE(c.what);
    camera_team = c.follow;
    fixed_point_camera = c.fixed;
    camera_facing = c.facing;
    const Frame f = frame_at(c.stage, c.row);
    if (c.shout_x == 0) {
      EXPECT_EQ(shout(f), nullptr);
      EXPECT_EQ(f.ellipses, 0);
    } else {
      ASSERT_NE(shout(f), nullptr);
      EXPECT_EQ(shout(f)->x, c.shout_x);
      EXPECT_EQ(f.ellipses, 2);
    }
    // the button on every 3D frame, on the camera's side, also at the fixed point
    const Text* button = f.find("指示内容確認へ");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, c.facing == 1 ? 888 : 130);
    EXPECT_EQ(button->y, 160);
  }
  // nothing of it on the course strip, nor in the other relays' views
  view_3d = 0;
  EXPECT_FALSE(frame_at(1, 98).has("指示内容確認へ"));
  view_3d = 1;
  replay_time = 2000.0;
  ekiden11_view();
  EXPECT_FALSE(page().has("指示内容確認へ"));
}

TEST_F(NewYearView, ButtonOpensTheFollowedTeamsOrdersPage) {
  set_guard(20000, 0);
  struct click_case {
    const char* what;
    int x, fixed, view3d, follow;
    bool opens;
  } cases[] = {
      {"left box", 140, 0, 1, kPlayer, true},
      {"right box on the strip", 900, 0, 0, kOther, true},
      {"the fixed-point camera", 140, 1, 1, kPlayer, false},
      {"a team not in the race", 900, 0, 1, 7, false},
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    record_frames(1000);
    game_mode = 0;
    fixed_point_camera = c.fixed;
    view_3d = c.view3d;
    camera_rank = -1;
    camera_team = c.follow;
    replay_time = 2500.0;
    wait_pumps(4);
    click(c.x, 165);
    wait_pumps(40);
    if (c.opens) {
      wait_text("の指示内容一覧");
      click(10, 8);
    }
    wait_text("イベント終了＞＞");
    key_down(DIK_RETURN);
    wait_pumps(60);
    key_up(DIK_RETURN);
    wait_text("本当にイベントを終了してよろしいですか？");
    key(DIK_RETURN);
    race_playback_loop(playback_ekiden01);
    EXPECT_FALSE(guard_tripped()) << guard_message();
    EXPECT_EQ(saw_text("の指示内容一覧"), c.opens);
    if (c.opens) {
      char title[64];
      std::snprintf(title, sizeof title, "%sの指示内容一覧", univ_table[c.follow].name);
      EXPECT_TRUE(saw_text(title));
    }
  }
}

}  // namespace
