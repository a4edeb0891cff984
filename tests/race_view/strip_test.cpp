// The course strip after the finish and the labels of its posts: a finished
// team stands at the end of the course with its place and total while its
// strip position stays 0 for the order, the scroll follows the figures as
// drawn, and a label near the right edge stays whole inside the frame.
#include "kit/kit.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

constexpr uint32_t BLACK = 0x000000;

// Columns a post's bar runs down (below the bands the page is black there).
bool post_column(int x) { return pixel(x, 700) != BLACK; }

// Whether the 32 px figure is drawn in the box at (x, y): a pixel of its first
// 28 columns (clear of the total's box from x 280 with a figure at the start),
// off the posts' bars, differs from the band's ground.
bool figure_at(int x, int y) {
  render();
  int g = 600;
  while (post_column(g)) ++g;
  const uint32_t ground = pixel(g, y + 20);
  for (int dx = 0; dx < 28; ++dx) {
    if (post_column(x + dx)) continue;
    for (int dy = 0; dy < 32; ++dy)
      if (pixel(x + dx, y + dy) != ground) return true;
  }
  return false;
}

class CourseStrip : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    make_course(2, 200);    // 400 rows: 2,000 px
    enter_team(4, 1.0, 0);  // home at 400 s; band at y 100
    enter_team(9, 2.0, 1);  // home at 800 s; band at y 132
    view_3d = 0;
  }
  static const Text* text_at(int x, int y) {
    static Frame f;
    f = page();
    for (const Text& t : f.texts)
      if (t.x == x && t.y == y) return &t;
    return nullptr;
  }
};

// Everyone home: both figures stand at the finish (screen x 974 - 24 with the
// course end held at 974), none back at the start; places and totals as the
// race ended, the strip positions and the order as before.
TEST_F(CourseStrip, AfterTheFinish) {
  replay_time = 1000.0;
  ekiden11_view();
  EXPECT_EQ(team_x[4], 0);
  EXPECT_EQ(team_x[9], 0);
  EXPECT_EQ(univ_finish_order[0], 4);
  EXPECT_EQ(univ_finish_order[1], 9);
  EXPECT_EQ(team_place_now[4], 0);
  EXPECT_EQ(team_place_now[9], 1);
  const Text* end = find("2区終点");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->x, 974 - 32);  // scroll 700 - 2000
  for (int y : {100, 132}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(figure_at(950, y));
    EXPECT_FALSE(figure_at(250, y));
  }
  ASSERT_NE(text_at(0, 100), nullptr);
  EXPECT_EQ(text_at(0, 100)->text, " 1位");
  EXPECT_EQ(text_at(0, 132)->text, " 2位");
  ASSERT_NE(text_at(280, 132), nullptr);
  EXPECT_EQ(text_at(280, 100)->text, "00時間06分40秒");
  EXPECT_EQ(text_at(280, 132)->text, "00時間13分20秒");
}

// The winner home, the other at 1,250 px: the scroll follows the winner's
// figure at the finish (the runner alone would give 450 - 1250), the runner's
// figure at 1250 - 1300 + 250.
TEST_F(CourseStrip, ScrollFollowsAFinishedLeader) {
  replay_time = 500.0;
  ekiden11_view();
  EXPECT_EQ(team_x[4], 0);
  EXPECT_EQ(team_x[9], 1250);
  const Text* end = find("2区終点");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->x, 974 - 32);
  EXPECT_TRUE(figure_at(950, 100));
  EXPECT_TRUE(figure_at(200, 132));
  EXPECT_FALSE(figure_at(950, 132));
}

// The relay strip drawn alone at its start: a post whose label would run past
// the frame's right edge has it moved in to end at the edge; a post beyond the
// edge gets none.
TEST_F(RaceViewTest, PostLabelsStayInsideTheFrame) {
  strip_team team = {};
  team.in_race = 1;
  team.name = "x";
  struct row {
    const char* what;
    int32_t rows[2];
    const char* label;  // at a post at screen x 1004 .. 1023
    int y;
    const char* beyond;  // the next post's label, off the frame
  };
  const row cases[] = {
      {"km post at 1009", {7, 200}, "14km", 735, "15km"},     // 5 x (7 + 140) + 274
      {"stage end at 1004", {146, 200}, "1区終点", 80, "2区終点"},  // 5 x 146 + 274
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    clear_frame();
    EXPECT_EQ(draw_course_strip(strip_relay, &team, 1, 2, c.rows, 10.0), 0);
    const Text* label = find(c.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x + label->w, 1024);
    EXPECT_EQ(find(c.beyond), nullptr);
    for (const Text& t : page().texts)
      if (t.y == c.y) {
        EXPECT_LE(t.x + t.w, 1024) << t.utf8();
      }
  }
}

}  // namespace
