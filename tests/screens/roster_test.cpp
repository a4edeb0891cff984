// The roster lists: sort keys and their ties, best and latest times, the 20-
// and 40-row pages, the cells of a row, opening a runner, the training boxes
// of the player's runners, the look-only list of a new game, and the
// high-school list.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "new_game/new_game.h"
#include "screens/roster.h"
#include "screens/runner_screen.h"
#include "screens_fixture.h"
#include "season/growth.h"
#include "season/season_settings.h"
#include "world/game_state.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using namespace kit_headless;

// The season world: university u holds runners u, u + 40, ..., u + 1560 (ids
// below 400 in year 4, then 3, 2, 1); school s holds s, s + 1741, ... (15
// runners, ids below 8705 in year 3, then year 2, from 17410 year 1).

namespace {

const Text* text_at(const Frame& f, int x, int y) {
  for (const Text& t : f.texts)
    if (t.x == x && t.y == y) return &t;
  return nullptr;
}

std::vector<int32_t> listed(int n) { return std::vector<int32_t>(list_row_ids, list_row_ids + n); }

// The 40 runners of university 0 in id order.
std::vector<int32_t> univ0_ids() {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; id += 40) ids.push_back(id);
  return ids;
}

// The list expected when `first` and `second` lead and the rest tie.
std::vector<int32_t> leading(int32_t first, int32_t second) {
  std::vector<int32_t> want = {first, second};
  for (int32_t id : univ0_ids())
    if (id != first && id != second) want.push_back(id);
  return want;
}

class Roster : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    roster_sort_key = 5;
    best_or_latest = 0;
    roster_twenty_rows = 0;
    roster_page = 0;
    souryoku_hyoji = 0;
    new_game_setup = 0;
    player_univ = 0;
    for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id) {
      senshu_univ_table[id].injured = 0;
      senshu_univ_table[id].training_target = training_target_track5000;
      tokkun_type[id] = 0;
    }
  }
  void TearDown() override {
    new_game_setup = 0;
    souryoku_hyoji = 0;
    ScreensTest::TearDown();
  }
};

}  // namespace

// Under every key the runner with the best value leads, the next follows and
// the tied rest keep ascending id; times without a value come last.
TEST_F(Roster, EveryUniversityKeyOrdersBestFirstAndTiesByAscendingId) {
  struct key_case {
    int key;
    int32_t senshu_univ_rec::*field;
    int32_t first, second, rest;  // values of runner 1560, runner 800, the others
    int latest;
  };
  using R = senshu_univ_rec;
  const key_case cases[] = {
      {0, &R::best_half, 3700, 3800, 59940, 0},      {0, &R::latest_half, 3600, 3650, 4000, 1},
      {1, &R::best_10000, 1700, 1750, 59940, 0},     {1, &R::latest_10000, 1700, 1750, 1800, 1},
      {2, &R::best_5000, 800, 810, 900, 0},          {2, &R::latest_5000, 800, 810, 59940, 1},
      {3, &R::tenacity, 99, 90, 50, 0},              {4, &R::spurt, 99, 90, 50, 0},
      {8, &R::limit_breaks, 5, 2, 0, 0},             {9, &R::fatigue, 0, 10, 40, 0},
      {10, &R::condition, 100, 90, 50, 0},           {11, &R::uphill, 99, 90, 50, 0},
      {12, &R::downhill, 99, 90, 50, 0},             {13, &R::solo, 99, 90, 50, 0},
      {14, &R::temper, 99, 90, 50, 0},               {15, &R::charisma, 99, 90, 50, 0},
      {16, &R::wind_res, 99, 90, 50, 0},             {17, &R::heat_res, 99, 90, 50, 0},
      {18, &R::cold_res, 99, 90, 50, 0},             {19, &R::stability, 99, 90, 50, 0},
      {20, &R::recovery, 99, 90, 50, 0},
  };
  for (const key_case& c : cases) {
    for (int32_t id : univ0_ids()) senshu_univ_table[id].*(c.field) = c.rest;
    senshu_univ_table[1560].*(c.field) = c.first;
    senshu_univ_table[800].*(c.field) = c.second;
    roster_sort_key = c.key;
    best_or_latest = c.latest;
    univ_roster_draw(0);
    EXPECT_EQ(listed(40), leading(1560, 800)) << "key " << c.key << " latest " << c.latest;
  }
  // All 1600 runners stand in the scratch in key order.
  for (int i = 1; i < SENSHU_UNIV_COUNT; ++i) ASSERT_LE(univ_sort_keys[i - 1], univ_sort_keys[i]) << i;
}

TEST_F(Roster, YearTheoryAndBasePowerKeys) {
  // Key 5: 4th-years first, each year in ascending id; runner 1560 made a
  // 4th-year joins the end of that group.
  senshu_univ_table[1560].grade = 4;
  roster_sort_key = 5;
  univ_roster_draw(0);
  std::vector<int32_t> want;
  for (int32_t id = 0; id < 400; id += 40) want.push_back(id);
  want.push_back(1560);
  for (int32_t id = 400; id < 1560; id += 40) want.push_back(id);
  EXPECT_EQ(listed(40), want);

  // Keys 6 and 7 read the stored 1500 m and marathon theory times, fastest first.
  for (int32_t id : univ0_ids()) senshu_univ_table[id].theory_times[3] = senshu_univ_table[id].theory_times[4] = 9000;
  senshu_univ_table[1520].theory_times[3] = 200;
  senshu_univ_table[440].theory_times[3] = 210;
  roster_sort_key = 6;
  univ_roster_draw(0);
  EXPECT_EQ(listed(40), leading(1520, 440));
  senshu_univ_table[1200].theory_times[4] = 7000;
  senshu_univ_table[80].theory_times[4] = 7100;
  roster_sort_key = 7;
  univ_roster_draw(0);
  EXPECT_EQ(listed(40), leading(1200, 80));

  // With base power shown: key 6 puts the lowest base-power score first, key 7
  // the largest distance aptitude.
  souryoku_hyoji = 1;
  for (int32_t id : univ0_ids()) {
    senshu_univ_table[id].curve_b = 0.15005;
    senshu_univ_table[id].curve_a = 1e-4;
  }
  senshu_univ_table[1240].curve_a = 1e-6;  // far stronger than the rest
  senshu_univ_table[360].curve_a = 2e-6;
  roster_sort_key = 6;
  univ_roster_draw(0);
  EXPECT_EQ(listed(40), leading(1240, 360));
  EXPECT_LT(base_power_value(1240), base_power_value(360));
  senshu_univ_table[40].curve_b = 0.17005;
  senshu_univ_table[1000].curve_b = 0.16005;
  roster_sort_key = 7;
  univ_roster_draw(0);
  EXPECT_EQ(listed(40), leading(40, 1000));
  const Frame f = page();
  EXPECT_TRUE(f.has("走力"));
  EXPECT_EQ(f.find("距離")->color, pack_color(200, 200, 200));  // the current key
  EXPECT_EQ(f.find("走力")->color, pack_color(0, 200, 0));
  EXPECT_FALSE(f.has("スピ"));
}

TEST_F(Roster, TwentyRowPagesFillTheRowIdsAsTheyGo) {
  roster_twenty_rows = 1;
  roster_page = 0;
  univ_roster_draw(0);
  const std::vector<int32_t> all = univ0_ids();  // key 5 gives id order here
  for (int k = 0; k < 20; ++k) EXPECT_EQ(list_row_ids[k], all[k]) << k;
  for (int k = 20; k < 40; ++k) EXPECT_EQ(list_row_ids[k], -1) << k;
  Frame f = page();
  EXPECT_EQ(text_at(f, 70, 50 + 30 * 19)->text, "走者0760(3)");
  EXPECT_FALSE(f.has("走者0800(2)"));
  EXPECT_TRUE(f.has("↑↓で頁切替 1頁目"));
  EXPECT_TRUE(f.has("40人表示へ"));

  roster_page = 1;
  univ_roster_draw(0);
  EXPECT_EQ(listed(40), all);
  f = page();
  ASSERT_NE(text_at(f, 70, 50), nullptr);
  EXPECT_EQ(text_at(f, 70, 50)->text, "走者0800(2)");  // runner 20 on row 0
  EXPECT_FALSE(f.has("走者0000(4)"));
  EXPECT_TRUE(f.has("↑↓で頁切替 2頁目"));

  roster_twenty_rows = 0;
  univ_roster_draw(0);
  f = page();
  EXPECT_EQ(text_at(f, 70, 50 + 18 * 39)->text, "走者1560(1)");
  EXPECT_TRUE(f.has("20人表示へ"));
  EXPECT_FALSE(f.has("↑↓で頁切替 1頁目"));
  int bands = 0, filled = 0;
  for (const Rect& r : f.rects)
    if (r.x1 == 0 && r.x2 == 1023 && r.y2 == r.y1 + 17 && (r.y1 - 49) % 18 == 0) {
      ++bands;
      if (r.fill) {
        ++filled;
        EXPECT_EQ((r.y1 - 49) / 18 % 2, 0) << r.y1;
        EXPECT_EQ(r.color, pack_color(0, 50, 0));
      }
    }
  EXPECT_EQ(bands, 60);  // 40 outlines, 20 fills
  EXPECT_EQ(filled, 20);
}

TEST_F(Roster, RowCellsTimesInjuryAndTrainingSigns) {
  senshu_univ_rec& a = senshu_univ_table[0];
  a.best_half = 59940;
  a.latest_half = 3725;
  a.best_10000 = 1699;
  a.injured = 1;
  a.tenacity = 97;
  a.spurt = 19;
  a.uphill = 80;
  a.recovery = 20;
  a.limit_breaks = 3;
  senshu_univ_table[40].training_target = training_target_track10000;
  senshu_univ_table[80].training_target = 1700;  // not one of the three targets
  tokkun_type[120] = 1;
  tokkun_type[160] = 10;
  tokkun_type[200] = 11;  // out of range: no sign
  roster_twenty_rows = 1;
  univ_roster_draw(0);
  Frame f = page();
  const int y0 = 50, y = 30;
  EXPECT_EQ(text_at(f, 580, y0), nullptr);  // no half yet: an empty cell
  EXPECT_EQ(text_at(f, 670, y0)->text, " 28分19秒");
  EXPECT_EQ(text_at(f, 858, y0)->text, "S");
  EXPECT_EQ(text_at(f, 898, y0)->text, "E");
  EXPECT_EQ(text_at(f, 340, y0)->text, "A");
  EXPECT_EQ(text_at(f, 520, y0)->text, "D");
  EXPECT_EQ(text_at(f, 540, y0)->text, "3");
  // The injury box covers fatigue and condition and carries "怪我" in red.
  const Text* injury = nullptr;
  for (const Text& t : f.texts)
    if (t.x == 220 && t.y == y0 && t.text == "怪我") injury = &t;
  ASSERT_NE(injury, nullptr);
  EXPECT_EQ(injury->color, pack_color(255, 0, 0));
  bool box = false;
  for (const Rect& r : f.rects)
    if (r.x1 == 220 && r.y1 == y0 && r.x2 == 299 && r.y2 == y0 + 17 && r.fill) box = r.color == pack_color(255, 255, 0);
  EXPECT_TRUE(box);
  char fatigue[8];
  std::snprintf(fatigue, sizeof fatigue, "%3d", senshu_univ_table[40].fatigue);
  EXPECT_EQ(text_at(f, 220, y0 + y)->text, fatigue);
  // Training signs, green on the player's own list.
  const char* signs[] = {"5千", "1万", "23k", "登", "回"};
  for (int r = 0; r < 5; ++r) {
    ASSERT_NE(text_at(f, 300, y0 + y * r), nullptr) << r;
    EXPECT_EQ(text_at(f, 300, y0 + y * r)->text, signs[r]) << r;
    EXPECT_EQ(text_at(f, 300, y0 + y * r)->color, pack_color(0, 200, 0)) << r;
  }
  EXPECT_EQ(text_at(f, 300, y0 + y * 5), nullptr);
  // Latest times on demand; the heads follow.
  best_or_latest = 1;
  univ_roster_draw(0);
  f = page();
  EXPECT_EQ(text_at(f, 580, y0)->text, " 62分05秒");
  EXPECT_TRUE(f.has("直近ハーフ順"));
  EXPECT_FALSE(f.has("bestハーフ順"));
  EXPECT_EQ(f.find("best表示")->color, pack_color(0, 200, 0));
  EXPECT_EQ(f.find("直近表示")->color, pack_color(200, 200, 200));
  // Another university's signs are grey.
  univ_roster_draw(1);
  f = page();
  EXPECT_EQ(text_at(f, 300, y0)->color, pack_color(200, 200, 200));
  EXPECT_EQ(text_at(f, 70, y0)->color, pack_color(0, 200, 0));
}

TEST_F(Roster, SuitedDistanceAndBasePowerCells) {
  souryoku_hyoji = 1;
  senshu_univ_table[0].curve_b = 0.15005;  // aptitude index 50
  senshu_univ_table[40].curve_b = 0.14005;  // outside the table: no distance
  univ_roster_draw(0);
  const Frame f = page();
  char want[8];
  std::snprintf(want, sizeof want, "%2d", suited_distance_km[50]);
  ASSERT_NE(text_at(f, 202, 50), nullptr);
  EXPECT_EQ(text_at(f, 202, 50)->text, want);
  EXPECT_EQ(text_at(f, 202, 68), nullptr);
  EXPECT_EQ(text_at(f, 190, 50)->text, std::string(ability_letters[base_power_rank(0)]));
  EXPECT_EQ(text_at(f, 212, 50), nullptr);  // no stamina letter
}

// ---- the loop ----------------------------------------------------------------------

TEST_F(Roster, HeadsSwitchesAndPagesDriveTheSharedState) {
  shown_univ = 0;
  wait_text("学年順");
  click_text("粘り");
  wait_pumps(3);
  call([] { EXPECT_EQ(roster_sort_key, 3); });
  click(400, 38);  // "気" (key 14)
  wait_pumps(3);
  call([] { EXPECT_EQ(roster_sort_key, 14); });
  click_text("直近表示");
  wait_text("直近1万順");
  click_text("直近ハーフ順");
  wait_pumps(3);
  call([] {
    EXPECT_EQ(roster_sort_key, 0);
    EXPECT_EQ(best_or_latest, 1);
  });
  click_text("20人表示へ");
  wait_text("↑↓で頁切替 1頁目");
  key(DIK_DOWN);
  wait_text("↑↓で頁切替 2頁目");
  key(DIK_DOWN);
  wait_text("↑↓で頁切替 1頁目");
  key(DIK_UP);
  wait_text("↑↓で頁切替 2頁目");
  click_text("40人表示へ");
  wait_text("20人表示へ");
  click(10, 24);  // 戻る
  run_screen(univ_roster_view);
  EXPECT_EQ(roster_twenty_rows, 0);
  EXPECT_EQ(roster_page, 1);  // the rows switch leaves the page alone
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_TRUE(saw_text("直近ハーフ順"));
}

TEST_F(Roster, NameOpensTheRunnerOnTheUniversityTab) {
  shown_univ = 3;  // not the player's university: names still open runners
  roster_twenty_rows = 1;
  roster_page = 1;
  wait_text("走者0803(2)");
  click_text("走者0843(2)");  // row 1 of page 1: list position 21
  run_screen(univ_roster_view);
  EXPECT_EQ(shown_senshu_univ, 843);
  EXPECT_EQ(shown_univ, 3);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(runner_screen_tab, 1);
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

TEST_F(Roster, EmptyRowAndWindowCloseEndTheListSafely) {
  senshu_univ_table[1560].grade = 0;  // a free slot is no runner
  shown_univ = 0;
  wait_text("学年順");
  click(100, 50 + 18 * 39 + 5);  // row 39: nobody
  wait_pumps(3);
  close_window();
  run_screen(univ_roster_view);
  EXPECT_EQ(list_row_ids[38], 1520);
  EXPECT_EQ(list_row_ids[39], -1);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_mode, MODE_QUIT);
}

TEST_F(Roster, TrainingBoxesStepThePlayersRunners) {
  shown_univ = 0;
  senshu_univ_table[40].training_target = training_target_road23;
  wait_text("学年順");
  for (int i = 0; i < 3; ++i) click(310, 55);  // row 0: 5千 -> 1万 -> 23k -> 登
  click(310, 55 + 18, MOUSE_RIGHT);             // row 1: 23k -> 1万
  click(310, 55 + 18 * 2, MOUSE_RIGHT);         // row 2: 5千 -> 回
  wait_pumps(5);
  // Held down, the button steps again about every 200 ms.
  mouse_move(310, 55 + 18 * 3);
  mouse_down(MOUSE_LEFT);
  wait_pumps(4);
  mouse_up(MOUSE_LEFT);
  wait_pumps(3);
  click(10, 24);
  run_screen(univ_roster_view);
  EXPECT_EQ(senshu_univ_table[0].training_target, training_target_road23);
  EXPECT_EQ(tokkun_type[0], 1);
  EXPECT_EQ(senshu_univ_table[40].training_target, training_target_track10000);
  EXPECT_EQ(tokkun_type[40], 0);
  EXPECT_EQ(senshu_univ_table[80].training_target, training_target_track5000);
  EXPECT_EQ(tokkun_type[80], 10);
  EXPECT_NE(senshu_univ_table[120].training_target, training_target_track5000);  // stepped more than once
  const Frame* f = last_frame_with("学年順");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(text_at(*f, 300, 50)->text, "登");
  EXPECT_EQ(text_at(*f, 300, 86)->text, "回");
  // The held steps were paced by the 200 ms pause.
  int64_t last = -1;
  int held_frames = 0;
  for (const Frame& fr : frames()) {
    const Text* t = text_at(fr, 300, 50 + 18 * 3);
    if (!t || t->text == "5千") continue;
    if (last >= 0) {
      EXPECT_GE(fr.time_ms - last, 200);
    }
    last = fr.time_ms;
    ++held_frames;
  }
  EXPECT_GE(held_frames, 2);
}

TEST_F(Roster, TrainingOfAnotherUniversityAndTheNewGameListDoNotChange) {
  for (int setup = 0; setup < 2; ++setup) {
    fresh_window();
    new_game_setup = setup;
    shown_univ = setup == 0 ? 1 : 0;  // another university, or the own one during a new game
    const int32_t first = shown_univ;
    wait_text("学年順");
    click(310, 55);
    click(310, 55, MOUSE_RIGHT);
    if (setup == 1) {
      click_text("走者0000(4)");  // names do nothing, sorting still works
      click_text("疲労");
      wait_pumps(3);
    }
    click(10, 24);
    run_screen(univ_roster_view);
    EXPECT_EQ(senshu_univ_table[first].training_target, training_target_track5000) << setup;
    EXPECT_EQ(tokkun_type[first], 0) << setup;
    EXPECT_EQ(game_screen, SCREEN_NEWS) << setup;
    if (setup == 1) {
      EXPECT_EQ(roster_sort_key, 9);
      const Frame* f = first_frame_with("学年順");
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(text_at(*f, 70, 50)->color, pack_color(200, 200, 200));
      EXPECT_EQ(text_at(*f, 300, 50)->color, pack_color(200, 200, 200));
    }
  }
}

TEST_F(Roster, RunnerScreenOpensTheListAndShowsTheRunnerChosen) {
  show_univ_runner(0);
  wait_text("所属選手タイム一覧");
  click_text("所属選手タイム一覧");
  wait_text("学年順");
  click_text("走者0440(3)");
  run_screen(runner_screen);
  EXPECT_EQ(shown_senshu_univ, 440);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(runner_screen_tab, 1);
}

// The university choice of a new game opens the list of the university shown,
// for looking only, and draws its own page again afterwards.
TEST_F(Roster, NewGameChoiceShowsTheLookOnlyList) {
  new_game_setup = 1;
  shown_univ = 2;
  wait_text("この大学で決定");
  click_text("所属選手タイム一覧");
  wait_text("学年順");
  click_text("走者0002(4)");  // opens nobody
  wait_pumps(3);
  click(10, 24);  // 戻る
  wait_pumps(5);
  call([] { EXPECT_TRUE(page().has("この大学で決定")); });
  close_window();
  run_screen(choose_university);
  EXPECT_EQ(list_row_ids[0], 2);
  EXPECT_EQ(shown_univ, 2);
  EXPECT_EQ(shown_senshu_univ, 0);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  const Frame* f = first_frame_with("学年順");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->find("走者0002(4)")->color, pack_color(200, 200, 200));
}

// ---- the high-school list ------------------------------------------------------------

TEST_F(Roster, HighSchoolKeysOrderTheSchoolsRunners) {
  const int32_t school = 7;
  std::vector<int32_t> ids;
  for (int32_t id = school; id < SENSHU_KOUKOU_COUNT; id += KOUKOU_COUNT) ids.push_back(id);
  ASSERT_EQ(ids.size(), 15u);
  const int32_t y1 = ids[12], y2 = ids[6];  // a 1st-year and a 2nd-year
  auto expect_leading = [&](int32_t first, int32_t second, const char* what) {
    std::vector<int32_t> want = {first, second};
    for (int32_t id : ids)
      if (id != first && id != second) want.push_back(id);
    koukou_roster_draw(school);
    EXPECT_EQ(listed(15), want) << what;
  };
  // Key 5: 3rd-years first, by id.
  roster_sort_key = 5;
  koukou_roster_draw(school);
  EXPECT_EQ(listed(15), ids);
  // Keys 3 and 4 of the university list give every runner the same key.
  for (int32_t id : ids) senshu_koukou_table[id].fatigue = static_cast<int32_t>(100 - id % 50);
  roster_sort_key = 3;
  koukou_roster_draw(school);
  EXPECT_EQ(listed(15), ids);
  for (const Text& t : page().texts)
    if (t.font_size == 12 || (t.font_size == 16 && t.y == 30 && t.x >= 235 && t.x <= 516)) {
      EXPECT_EQ(t.color, pack_color(0, 200, 0)) << t.utf8();
    }
  // Best times, fastest first, no time last.
  for (int32_t id : ids) senshu_koukou_table[id].best_5000 = 900.0;
  senshu_koukou_table[ids[0]].best_5000 = 360001.0;
  senshu_koukou_table[y1].best_5000 = 880.0;
  senshu_koukou_table[y2].best_5000 = 890.5;
  roster_sort_key = 1;
  koukou_roster_draw(school);
  std::vector<int32_t> want = {y1, y2};
  for (int32_t id : ids)
    if (id != y1 && id != y2 && id != ids[0]) want.push_back(id);
  want.push_back(ids[0]);
  EXPECT_EQ(listed(15), want);
  const Frame f = page();
  EXPECT_EQ(text_at(f, 670, 50 + 30 * 14), nullptr);  // listed last, its cell empty
  EXPECT_EQ(text_at(f, 670, 50 + 30)->text, " 14分50秒");
  // Keys 6 and 7: the corrected model times, fastest first.
  for (int32_t id : ids) {
    senshu_koukou_table[id].curve_a = 1e-5;
    senshu_koukou_table[id].curve_b = 0.18;
  }
  senshu_koukou_table[y1].curve_b = 0.15;
  senshu_koukou_table[y2].curve_b = 0.16;
  roster_sort_key = 6;
  expect_leading(y1, y2, "key 6");
  roster_sort_key = 7;
  expect_leading(y1, y2, "key 7");
  // Traits, highest first.
  for (int32_t id : ids) senshu_koukou_table[id].recovery = 50;
  senshu_koukou_table[y2].recovery = 99;
  senshu_koukou_table[y1].recovery = 98;
  roster_sort_key = 20;
  expect_leading(y2, y1, "key 20");
  EXPECT_EQ(page().find("回")->color, pack_color(200, 200, 200));
}

TEST_F(Roster, HighSchoolListOfAnotherSchoolOpensTheRunner) {
  show_koukou_runner(5);  // the runner screen on school 5 (not the player's)
  wait_text("所属選手タイム一覧");
  click_text("所属選手タイム一覧");
  wait_text("南北0005高校の選手一覧画面です");
  click_text("スピ");
  wait_pumps(3);
  click_text("生徒08710(2)");
  run_screen(runner_screen);
  EXPECT_EQ(roster_sort_key, 6);
  EXPECT_EQ(shown_senshu_koukou, 8710);
  EXPECT_EQ(shown_koukou, 5);
  EXPECT_EQ(runner_screen_tab, 0);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  const Frame* f = last_frame_with("南北0005高校の選手一覧画面です");
  ASSERT_NE(f, nullptr);
  const Text* caption = f->find("南北0005高校の選手一覧画面です");
  EXPECT_EQ(caption->x, 10);
  EXPECT_EQ(caption->y, 550);
  EXPECT_EQ(caption->font_size, 24);
  EXPECT_EQ(f->find("戻る")->color, pack_color(0, 200, 0));
}
