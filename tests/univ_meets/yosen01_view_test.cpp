// The New-Year qualifier's live view: frames at chosen times on a small
// hand-made qualifier, the scroll of the strip, and the key loop driven by
// scripted keys.
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>

#include "kit/keys.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "univ_meets/road_race.h"
#include "view_fixture.h"
#include "world/world.h"

namespace {

using namespace kit_headless;

int red() { return pack_color(255, 0, 0); }
int yellow() { return pack_color(255, 255, 0); }
int grey() { return pack_color(200, 200, 200); }

class Yosen01View : public RaceViewTest {
 protected:
  void SetUp() override {
    RaceViewTest::SetUp();
    hito16_image = load_image("gazou/hito16.png", 0);
    make_course(2, 1);
    course_rows[0] = 12;
    course_rows[1] = 10;
    for (int u = 0; u < UNIV_COUNT; ++u) {
      univ_table[u].race_place_history[URACE_YOSEN01].place[0] = NOT_RUN;
      univ_table[u].race_place_history[URACE_YOSEN01].total[0] = NO_RACE_TIME_F;
    }
    // the row times hold the sum of ten runners: 20, 30 and 25 s a row for the figure
    enter(2, 200.0, 0, 4400.0);
    enter(5, 300.0, 2, 6600.0);
    enter(7, 250.0, 1, 5500.0);
    game_month = 10;
    set_guard(20000, 0);
  }
  static void enter(int u, double summed_row_time, int place, double total) {
    univ_rec& t = univ_table[u];
    t.in_yosen01 = 1;
    for (int k = 0; k < race_stage_count; ++k)
      for (int r = 0; r < course_rows[k]; ++r) t.row_times[k][r] = summed_row_time;
    t.race_place_history[URACE_YOSEN01].place[0] = place;
    t.race_place_history[URACE_YOSEN01].total[0] = total;
  }
  static const char* name(int u) { return univ_table[u].name; }
  // The texts of the university's name on the current page: the name box at x 40
  // and, while it runs, the floating label.
  static std::vector<Text> name_texts(int u) {
    std::vector<Text> out;
    for (const Text& t : page().texts)
      if (t.text == name(u)) out.push_back(t);
    return out;
  }
  // Whether the 16 px figure is drawn at (x, y): a pixel of its box differs
  // from the band's ground beside it.
  static bool figure_at(int x, int y) {
    render();
    const uint32_t ground = pixel(600, y + 8);
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx)
        if (pixel(x + dx, y + dy) != ground) return true;
    return false;
  }
  // The place text of the row at y.
  static const Text* place_at(int y) {
    static Frame f;
    f = page();
    for (const Text& t : f.texts)
      if (t.x == 0 && t.y == y && t.text.find("位") != std::string::npos) return &t;
    return nullptr;
  }
};

// Each row shows a university in id order at y 100, 120, 140.
constexpr int ROW_Y[UNIV_COUNT] = {0, 0, 100, 0, 0, 120, 0, 140};

TEST_F(Yosen01View, FramesAtChosenTimes) {
  struct row {
    double t;
    int x2, x5, x7;           // team_x
    double d2, d5, d7;        // team_distance
    int stage2, stage5, stage7;
    int place2, place5, place7;  // place shown (1-based), 0 = none
    int finished;
  };
  const row cases[] = {
      {0.0, 0, 0, 0, 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0, 0},
      {50.0, 10, 5, 10, 250.0, 100.0 + 2000.0 / 30.0, 200.0, 0, 0, 0, 1, 3, 2, 0},
      {300.0, 75, 50, 60, 1500.0, 1000.0, 1200.0, 1, 0, 1, 1, 3, 2, 0},
      {500.0, 0, 80, 100, 0.0, 1600.0 + 2000.0 / 30.0, 2000.0, -1, 1, 1, 1, 3, 2, 1},
      {700.0, 0, 0, 0, 0.0, 0.0, 0.0, -1, -1, -1, 1, 3, 2, 3},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.t);
    replay_time = c.t;
    replay_paused = c.t == 0.0 ? 1 : 0;
    for (int pass = 0; pass < 2; ++pass) {  // the same time drawn twice gives the same frame
      yosen01_view();
      EXPECT_EQ(team_x[2], c.x2);
      EXPECT_EQ(team_x[5], c.x5);
      EXPECT_EQ(team_x[7], c.x7);
      EXPECT_NEAR(team_distance[2], c.d2, 1e-9);
      EXPECT_NEAR(team_distance[5], c.d5, 1e-9);
      EXPECT_NEAR(team_distance[7], c.d7, 1e-9);
      EXPECT_EQ(team_stage_now[2], c.stage2);
      EXPECT_EQ(team_stage_now[5], c.stage5);
      EXPECT_EQ(team_stage_now[7], c.stage7);
      EXPECT_EQ(finished_count, c.finished);
      EXPECT_EQ(team_place_now[0], -1);
      EXPECT_EQ(team_finished[2] + team_finished[5] + team_finished[7], c.finished);
    }
    EXPECT_EQ(find("SPACEキーでスタート") != nullptr, c.t == 0.0);
    const int places[3] = {c.place2, c.place5, c.place7};
    const int ids[3] = {2, 5, 7};
    for (int i = 0; i < 3; ++i) {
      const int u = ids[i];
      SCOPED_TRACE(u);
      const Text* p = place_at(ROW_Y[u]);
      const bool finished = team_finished[u] == 1;
      const std::vector<Text> names = name_texts(u);
      if (places[i] == 0) {
        EXPECT_EQ(p, nullptr);
        ASSERT_EQ(names.size(), 1u);  // no floating label at the start
        continue;
      }
      ASSERT_NE(p, nullptr);
      char want[16];
      std::snprintf(want, sizeof want, "%2d位", places[i]);
      EXPECT_EQ(p->text, want);
      EXPECT_EQ(p->color, red());
      EXPECT_EQ(names.size(), finished ? 1u : 2u);
      bool has_total = false;  // the final total beside a finished university's place
      for (const Text& t : page().texts) has_total |= t.x == 280 && t.y == ROW_Y[u];
      EXPECT_EQ(has_total, finished);
    }
  }
  // the finished university's final total
  replay_time = 500.0;
  yosen01_view();
  EXPECT_NE(find("01時間13分20秒"), nullptr);  // 4400 s
  // its figure stands at the end of the 110 px course (screen x 110 + 590 + 250),
  // not back at the start (590 + 250), though its team_x stays 0
  EXPECT_EQ(team_x[2], 0);
  EXPECT_TRUE(figure_at(950, ROW_Y[2]));
  EXPECT_FALSE(figure_at(840, ROW_Y[2]));
  // kilometre posts and the stage ends of the 110 px strip (offset 700 - 110)
  EXPECT_EQ(km_mark_x[0][0], 50);
  EXPECT_EQ(km_mark_x[1][0], 110);
  EXPECT_EQ(stage_end_x[0], 60);
  EXPECT_EQ(stage_end_x[1], 110);
  int goals = 0, kms = 0;
  for (const Text& t : page().texts) {
    if (t.text == "ゴール") {
      EXPECT_TRUE((t.x == 590 + 60 + 274 - 32 || t.x == 590 + 110 + 274 - 32) && t.y == 80) << t.x;
      ++goals;
    }
    if (t.utf8() == "1km") {
      EXPECT_TRUE((t.x == 590 + 50 + 274 - 16 || t.x == 590 + 110 + 274 - 16) && t.y == 735) << t.x;
      ++kms;
    }
  }
  EXPECT_EQ(goals, 2);
  EXPECT_EQ(kms, 2);
  EXPECT_EQ(find("1区終点"), nullptr);
  // the floating label ends at the figure: 8 px a byte of the name plus 16
  const std::vector<Text> names = name_texts(7);
  ASSERT_EQ(names.size(), 2u);
  const int label_x = names[0].x == 40 ? names[1].x : names[0].x;
  EXPECT_EQ(label_x + 8 * static_cast<int>(std::strlen(name(7))) + 16, 100 + 590 + 250);
  // underlays on the first and third rows only
  int underlays = 0;
  for (const Rect& r : page().rects)
    if (r.fill && r.color == pack_color(0, 50, 0)) {
      EXPECT_TRUE(r.y1 == 100 || r.y1 == 140) << r.y1;
      ++underlays;
    }
  EXPECT_EQ(underlays, 2);
  EXPECT_NE(find("3年10月正月予選"), nullptr);
  EXPECT_NE(find("※順位は速報値に基づく暫定です"), nullptr);
  EXPECT_NE(find("↑↓で再生速度調整(+0)"), nullptr);
}

// Places 1-3 red, 4-10 yellow, the rest grey; the final place of a finished band.
TEST_F(Yosen01View, PlaceColours) {
  strip_team teams[6] = {};
  const int places[6] = {0, 2, 3, 9, 10, 38};
  const int colours[6] = {red(), red(), yellow(), yellow(), grey(), grey()};
  for (int i = 0; i < 6; ++i) {
    teams[i].in_race = 1;
    teams[i].name = "x";
    teams[i].place = places[i];
  }
  clear_frame();
  draw_course_strip(strip_qualifier, teams, 6, race_stage_count, course_rows, 10.0);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(places[i]);
    const Text* p = place_at(100 + 20 * i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->color, colours[i]);
  }
}

// 211 rows of 5 px: offset 0 until the leader passes strip x 355, then -355.
// A strip over 1,150 px holds the leader at screen x 700.
TEST_F(Yosen01View, Scroll) {
  struct row {
    int rows0, rows1;
    double t;  // one university, 10 s a row
    int leader_screen_x;
  };
  const row cases[] = {
      {200, 11, 715.0, 355 + 250},        // strip x 355: no scroll
      {200, 11, 725.0, 360 - 355 + 250},  // strip x 360: the whole strip moved
      {200, 11, 2000.0, 1000 - 355 + 250},
      {300, 100, 900.0, 450 + 250},  // 2,000 px
      {300, 100, 1500.0, 700},
      {300, 100, 2500.0, 700},
      {300, 100, 3900.0, 1950 - 1300 + 250},  // the course end at screen x 974
  };
  for (int u : {5, 7}) univ_table[u].in_yosen01 = 0;
  for (const row& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows0 << "+" << c.rows1 << " at " << c.t);
    course_rows[0] = c.rows0;
    course_rows[1] = c.rows1;
    enter(2, 100.0, 0, 1.0);
    replay_time = c.t;
    replay_paused = 0;
    yosen01_view();
    const std::vector<Text> names = name_texts(2);
    ASSERT_EQ(names.size(), 2u);
    const int label_x = names[0].x == 40 ? names[1].x : names[0].x;
    EXPECT_EQ(label_x + 8 * static_cast<int>(std::strlen(name(2))) + 16, c.leader_screen_x);
  }
}

// At the start of a 1,035 px strip the 14 km post of 2区 stands at screen x
// 5 x 217 + 274 = 1009: its label is moved in to end at the frame's edge; the
// posts beyond the edge get none.
TEST_F(Yosen01View, PostLabelsStayInsideTheFrame) {
  course_rows[0] = 7;
  course_rows[1] = 200;
  replay_time = 0.0;
  yosen01_view();
  const Text* last = find("14km");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->x, 1024 - 32);
  for (const Text& t : page().texts) {
    if (t.y == 735) {
      EXPECT_LE(t.x + t.w, 1024) << t.utf8();
    }
  }
  EXPECT_EQ(find("15km"), nullptr);
}

// The key loop, driven by a script that ends the event with Enter, Enter
// unless its own keys did.
class Yosen01Playback : public Yosen01View {
 protected:
  bool play(const std::function<void()>& script) {
    bool ended_by_script = true;
    key(DIK_A);  // past the entry handshake
    wait_pumps(3);
    script();
    call([&] { ended_by_script = false; });
    enter_held();
    wait_text("本当にイベントを終了してよろしいですか？");
    key(DIK_RETURN);
    yosen01_playback();
    EXPECT_NE(game_mode, MODE_QUIT) << guard_message() << page().dump();
    EXPECT_FALSE(guard_tripped()) << guard_message();
    return ended_by_script;
  }
  void again() {
    reset();
    set_guard(20000, 0);
    game_mode = 0;
  }
};

TEST_F(Yosen01Playback, SpaceStartsAndPauses) {
  replay_time = 0.0;
  replay_paused = 1;
  play([] {
    hold({DIK_SPACE});
    wait_pumps(50);
    hold({DIK_SPACE});
  });
  EXPECT_TRUE(saw_text("SPACEキーでスタート"));
  EXPECT_EQ(replay_paused, 1);
  EXPECT_GT(replay_time, 5.0);
  // while paused the time stands
  const double t = replay_time;
  again();
  play([] { wait_pumps(50); });
  EXPECT_DOUBLE_EQ(replay_time, t);
}

TEST_F(Yosen01Playback, ViewTimeKeys) {
  const view_time_case cases[] = {
      {"left at 30 s", 30.0, {DIK_LEFT}, 0.0},
      {"ctrl+right near the end", 358000.0, {DIK_RCONTROL, DIK_RIGHT}, 360000.0},
      {"right", 100.0, {DIK_RIGHT}, 160.0},
      {"shift+left", 1000.0, {DIK_LSHIFT, DIK_LEFT}, 400.0},
      {"ctrl+left", 4000.0, {DIK_LCONTROL, DIK_LEFT}, 400.0},
  };
  for (const view_time_case& c : cases) {
    SCOPED_TRACE(c.what);
    again();
    replay_time = c.from;
    replay_paused = 1;
    EXPECT_FALSE(play([&] { hold(c.keys); }));
    EXPECT_DOUBLE_EQ(replay_time, c.want);
  }
}

// Up held raises the level once per 200 ms up to 9; running, a frame adds
// 1 s x (1 + 0.1 level) whatever step the relays left.
TEST_F(Yosen01Playback, SpeedHeldAndAdvance) {
  replay_step = 0.25;
  replay_paused = 0;
  replay_speed_level = 0;
  record_frames(5000);
  std::map<int, int64_t> first_seen;
  play([] {
    key_down(DIK_UP);
    wait_pumps(400);
    key_up(DIK_UP);
  });
  EXPECT_EQ(replay_speed_level, 9);
  for (const Frame& f : frames())
    for (int level = 0; level <= 9; ++level) {
      char text[64];
      std::snprintf(text, sizeof text, "↑↓で再生速度調整(%+d)", level);
      if (f.has(text) && !first_seen.count(level)) first_seen[level] = f.time_ms;
    }
  for (int level = 2; level <= 9; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(first_seen.count(level) && first_seen.count(level - 1));
    EXPECT_GE(first_seen[level] - first_seen[level - 1], 200);
    EXPECT_LT(first_seen[level] - first_seen[level - 1], 220);
  }
  // paused at level 9: one frame's advance is 1.9 s
  again();
  replay_time = 100.0;
  replay_paused = 0;
  yosen01_view();
  race_time_advance(1.0);
  EXPECT_DOUBLE_EQ(replay_time, 101.9);
}

TEST_F(Yosen01Playback, EndConfirmationAndCoursePage) {
  // Enter, いいえ: back to the view; then Enter, はい ends the event
  EXPECT_TRUE(play([] {
    enter_held();
    wait_text("本当にイベントを終了してよろしいですか？");
    click_text("いいえ");
    wait_text("コース紹介");
    enter_held();
    wait_text("本当にイベントを終了してよろしいですか？");
    click_text("はい(ENTER)");
  }));
  // the end label, then a second Enter
  again();
  EXPECT_TRUE(play([] {
    click_text("イベント終了＞＞");
    wait_text("本当にイベントを終了してよろしいですか？");
    enter_held();
  }));
  // コース紹介 then 戻る, and the view is back
  again();
  bool course_page = false;
  EXPECT_FALSE(play([&] {
    click_text("コース紹介");
    wait_text("戻る");
    call([&] { course_page = page().has("全2区間　合計2.2km"); });
    click_text("戻る");
    wait_text("正月予選");
  }));
  EXPECT_TRUE(course_page);
}

// On holiday nothing is shown; a window lost while Enter is held ends the loop.
TEST_F(Yosen01Playback, HolidayAndLostWindow) {
  vacation_active = 1;
  const uint64_t presented = present_count();
  yosen01_playback();
  EXPECT_EQ(present_count(), presented);
  vacation_active = 0;

  key(DIK_A);
  wait_pumps(3);
  key_down(DIK_RETURN);
  wait_pumps(5);
  close_window();
  yosen01_playback();
  EXPECT_EQ(game_mode, MODE_WINDOW_GONE);
  EXPECT_FALSE(saw_text("本当にイベントを終了してよろしいですか？"));
}

// A race routine entered again in the same turn only shows the race.
TEST_F(Yosen01Playback, ReenteredShowsWithoutComputing) {
  event_computed = 1;
  replay_time = 0.0;
  replay_paused = 1;
  const int32_t rows0 = course_rows[0];
  const double total = univ_table[2].race_place_history[URACE_YOSEN01].total[0];
  key(DIK_A);
  wait_pumps(3);
  enter_held();
  wait_text("本当にイベントを終了してよろしいですか？");
  key(DIK_RETURN);
  yosen01_race();
  EXPECT_EQ(game_mode, 0) << guard_message();
  EXPECT_TRUE(saw_text("SPACEキーでスタート"));
  EXPECT_EQ(course_rows[0], rows0);  // no course was loaded
  EXPECT_EQ(univ_table[2].race_place_history[URACE_YOSEN01].total[0], total);
  EXPECT_EQ(event_computed, 1);
  event_computed = 0;
}

}  // namespace
