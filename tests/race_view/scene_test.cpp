// The 3D page: figure placement, labels, the three cameras, the caption block
// and the animation clocks.
#include <cmath>
#include <cstring>

#include "frame/frame.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

class Scene : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    make_course(2, 3);
    enter_team(4, 20.0, 0);
    enter_team(6, 20.0, 1);
    enter_team(8, 20.0, 2);
  }
  static kit_vec figure(int u) { return model_position(univ_runner_model[u]); }
  static kit_matrix look(kit_vec eye, kit_vec target) {
    camera_look_at(eye, target);
    return camera_get_view();
  }
  static void expect_view(const kit_matrix& want) {
    const kit_matrix got = camera_get_view();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(got.m[i][j], want.m[i][j], 1e-3) << i << "," << j;
  }
};

TEST_F(Scene, StartLineFanOutAndStackedLabels) {
  ekiden11_view();
  const int ids[] = {4, 6, 8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(figure(ids[i]).x, 0.0f);
    EXPECT_FLOAT_EQ(figure(ids[i]).z, -50.0f - 50.0f * i);
  }
  // each label 16 px higher than the one before it in the order
  for (int i = 0; i < 3; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%d位 大学%02d", i + 1, ids[i]);
    const kit_headless::Text* t = find(text);
    ASSERT_NE(t, nullptr) << i;
    const kit_vec p = world_to_screen(figure(ids[i]));
    EXPECT_EQ(t->x, static_cast<int>(p.x) + 25);
    EXPECT_EQ(t->y, static_cast<int>(p.y) - 16 * i);
  }
}

TEST_F(Scene, FiguresCloserThanOneAndAHalfMetresFanOut) {
  int32_t order[4] = {0, 1, 2, 3}, in_race[4] = {1, 1, 1, 1}, place[4] = {0, 1, 2, 3}, finished[4] = {};
  double distance[4] = {100.0, 99.0, 98.0, 96.5};  // the last gap is 1.5 m
  int32_t models[4], anims[4];
  float length[4], clocks[4] = {};
  double alt[4] = {}, climb[4] = {};
  for (int i = 0; i < 4; ++i) {
    models[i] = univ_runner_model[i];
    anims[i] = univ_runner_anim[i];
    length[i] = univ_runner_anim_length[i];
  }
  scene_teams s{4, order, distance, in_race, place, finished, models, anims, length, clocks, alt, climb,
                [](int, const void*) { return "x"; },
                [](int, const void*, const char**, int*) { return false; },
                [](int, int, int, const void*) { return 20.0; }, nullptr};
  int32_t rows[1] = {10};
  clear_frame();
  draw_race_scene(s, 1, rows, 5.0);
  const float want[4] = {-50, -100, -150, -50};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(scene_figure_z[i], want[i]) << i;
    EXPECT_FLOAT_EQ(model_position(models[i]).x, static_cast<float>(distance[i] * 10.0)) << i;
  }
}

TEST_F(Scene, Cameras) {
  replay_time = 50.0;  // every team 250 m along, level: fanned out by id
  struct row {
    int topdown, fixed, facing, direction;
    kit_vec eye, target;
  };
  fixed_point_distance = 300.0;
  const row cases[] = {
      {0, 0, 0, 1, {2500 + 150, 50, -50 + 100}, {2500, 0, -50}},  // follows place 1 (id 4)
      {0, 0, 1, 1, {2500 - 150, 50, -50 + 100}, {2500, 0, -50}},
      {0, 1, 0, 1, {3000 + 150, 50, 50}, {3000, 0, -50}},
      {0, 1, 1, 1, {3000 - 150, 50, 50}, {3000, 0, -50}},
      {1, 1, 0, 0, {2500 + 200 + 150, 2500 + 50, 50}, {2500 + 200, 0, -50}},  // top-down wins over the fixed point
      {1, 0, 0, 1, {2500 + 200 - 150, 2500 + 50, 50}, {2500 + 200, 0, -50}},
  };
  topdown_pos = 200.0f;
  for (const row& c : cases) {
    SCOPED_TRACE(testing::Message() << c.topdown << c.fixed << c.facing << c.direction);
    topdown_camera = c.topdown;
    fixed_point_camera = c.fixed;
    camera_facing = c.facing;
    topdown_direction = c.direction;
    const kit_matrix want = look(c.eye, c.target);
    ekiden11_view();
    expect_view(want);
  }
  // following a team by id with the far camera
  camera_rank = -1;
  camera_team = 8;
  topdown_camera = fixed_point_camera = camera_facing = 0;
  const kit_matrix want = look(make_vec(2500 + 150, 50, -150 + 100), make_vec(2500, 0, -150));
  ekiden11_view();
  expect_view(want);
  EXPECT_NE(find("カメラ＝id8 大学08(3位)"), nullptr);
}

TEST_F(Scene, TopDownKilometreLabelsOnlyFromPointsInFront) {
  topdown_camera = 1;
  topdown_direction = 1;
  replay_time = 50.0;
  ekiden11_view();
  ekiden11_view();  // the labels use the camera of the frame before
  int labels = 0;
  for (const kit_headless::Text& t : kit_headless::page().texts) {
    if (t.text.find("km") == std::string::npos || t.text.find("区") == std::string::npos) continue;
    ++labels;
    EXPECT_GT(t.x + 100, 100);
    EXPECT_LT(t.x + 100, 924);
  }
  EXPECT_GT(labels, 0);
  // the kit's sentinel for a point behind the camera fails the test
  const kit_vec behind = world_to_screen(make_vec(-100000, 0, 0));
  EXPECT_FALSE(behind.x > 100 && behind.x < 924);
}

TEST_F(Scene, Captions) {
  char text[32];
  struct alt_case {
    double metres;
    const char* want;
  };
  for (const alt_case& c : {alt_case{12.34, "12.3"}, alt_case{-0.56, "-0.5"}, alt_case{-1.56, "-1.5"}, alt_case{0.04, "0.0"}}) {
    altitude_text(c.metres, text, sizeof text);
    EXPECT_STREQ(text, c.want);
  }
  course_elevation[0][0] = 0.1234;
  course_elevation[0][1] = -0.5;
  // a stage end is 0.0 km of the next stage
  replay_time = 60.0;
  ekiden11_view();
  EXPECT_NE(find("カメラ＝1位(大学04)"), nullptr);
  EXPECT_NE(find("2区 0.0km/0.3km"), nullptr);
  EXPECT_NE(find("標高-37.6m(+0.00)"), nullptr);
  EXPECT_NE(find("5.000m/s"), nullptr);
  // no speed line at the start
  replay_time = 0.0;
  ekiden11_view();
  EXPECT_NE(find("1区 0.0km/0.3km"), nullptr);
  EXPECT_EQ(find("m/s"), nullptr);
  // the fixed point: its altitude and its own row's climb
  fixed_point_camera = 1;
  fixed_point_stage = 0;
  fixed_point_row = 1;
  ekiden11_view();
  EXPECT_NE(find("カメラ＝定点（1区0.1km地点）"), nullptr);
  EXPECT_NE(find("標高12.3m(-50.0)"), nullptr);
  // at the stage's end the gradient is its last row's, not a slope an earlier
  // course left one past it
  course_elevation[0][2] = 0.02;
  course_elevation[0][3] = 0.7;
  fixed_point_row = 3;
  ekiden11_view();
  EXPECT_NE(find("カメラ＝定点（1区0.3km地点）"), nullptr);
  EXPECT_NE(find("標高-35.6m(+2.0)"), nullptr);
}

TEST_F(Scene, FollowedTeamNotInTheRaceShowsNothing) {
  camera_rank = -1;
  camera_team = 0;  // not in the race
  ekiden11_view();
  EXPECT_EQ(find("カメラ＝"), nullptr);
  camera_rank = 5;  // only three teams run
  ekiden11_view();
  EXPECT_EQ(find("カメラ＝"), nullptr);
}

TEST_F(Scene, LabelsWithTheNearCamera) {
  camera_distance = 30.0;
  figure_scale = 3.0;
  replay_time = 30.0;
  ekiden11_view();
  EXPECT_NE(find("1位 大学04 選手4_0(1)"), nullptr);
  replay_time = 200.0;  // finished
  ekiden11_view();
  EXPECT_NE(find("1位でGOAL 大学04"), nullptr);
  // no runner entered on the stage: no runner name
  senshu_univ_table[4 * SENSHU_PER_UNIV + 0].grade = 0;
  replay_time = 30.0;
  ekiden11_view();
  EXPECT_NE(find("1位 大学04"), nullptr);
  EXPECT_EQ(find("選手4_0"), nullptr);
}

TEST_F(Scene, ClockStandsWhilePaused) {
  replay_time = 10.0;
  replay_paused = 1;
  ekiden11_view();
  EXPECT_EQ(univ_runner_anim_time[4], 0.0f);
  replay_paused = 0;
  ekiden11_view();
  ekiden11_view();
  EXPECT_EQ(univ_runner_anim_time[4], 4.0f);
  view_3d = 0;  // the strip does not move it
  ekiden11_view();
  EXPECT_EQ(univ_runner_anim_time[4], 4.0f);
}

}  // namespace
