// The runner screen: the training-target cycle, special training, copying a
// training to the team, rename and memo, Up and Down through the runners.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/settings.h"
#include "screens/runner_screen.h"
#include "screens_fixture.h"
#include "season/growth.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

// The season world: university u holds runners u, u + 40, ..., u + 1560 (ten
// per year, year 4 first by id); school s holds s, s + 1741, ... (15 runners,
// ids below 8705 in year 3, then year 2, from 17410 year 1).

namespace {

std::string field(const char* bytes) { return std::string(bytes); }

}  // namespace

TEST(TrainingCycle, ForwardAndBackThroughTargetsAndSpecialTrainings) {
  struct step_case {
    int32_t target, tokkun;
    bool forward;
    int32_t want_target, want_tokkun;
  };
  const step_case cases[] = {
      {1500, 0, true, 1565, 0},  {1565, 0, true, 1650, 0}, {1650, 0, true, 1650, 1},  // road -> 特訓 1, target kept
      {1650, 4, true, 1650, 5},  {1565, 10, true, 1500, 0},                           // 特訓 10 -> 5千
      {1700, 0, true, 1700, 0},                                                        // an unknown target stays
      {1500, 0, false, 1500, 10},                                                      // 5千 -> 特訓 10, target kept
      {1565, 0, false, 1500, 0}, {1650, 0, false, 1565, 0}, {1500, 7, false, 1500, 6},
      {1500, 1, false, 1650, 0},                                                       // 特訓 1 -> ロード
      {1500, 12, false, 1650, 0}, {1500, 12, true, 1500, 0},                           // damaged values come back
  };
  for (const step_case& c : cases) {
    int32_t target = c.target, tokkun = c.tokkun;
    if (c.forward) training_cycle_forward(target, tokkun);
    else training_cycle_back(target, tokkun);
    EXPECT_EQ(target, c.want_target) << c.target << "/" << c.tokkun << (c.forward ? " forward" : " back");
    EXPECT_EQ(tokkun, c.want_tokkun) << c.target << "/" << c.tokkun << (c.forward ? " forward" : " back");
  }
}

using RunnerScreen = ScreensTest;

TEST_F(RunnerScreen, TrainingTargetClicksAndSpecialTraining) {
  show_univ_runner(0);
  senshu_univ_table[0].training_target = training_target_track5000;
  tokkun_type[0] = 0;
  const int x = 600, y = 90;  // inside the target label's box (550, 84)-(726, 100)
  wait_text("練習目標 トラック5千m");
  click(x, y);
  wait_text("練習目標 トラック1万m");
  click(x, y);
  wait_text("練習目標 ロード23km");
  click(x, y);
  wait_text("練習目標 特訓：つるつる滑る登り坂");  // special training set
  click(x, y, MOUSE_RIGHT);
  wait_text("練習目標 ロード23km");  // and cleared again
  click(x, y, MOUSE_RIGHT);
  click(x, y, MOUSE_RIGHT);
  click(x, y, MOUSE_RIGHT);
  wait_text("練習目標 特訓：秘伝液一気飲み");  // back from 5千 wraps to 特訓 10
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(senshu_univ_table[0].training_target, training_target_track5000);
  EXPECT_EQ(tokkun_type[0], 10);

  // While a special training is set the page offers no copy to the team.
  const Frame* special = last_frame_with("練習目標 特訓：つるつる滑る登り坂");
  ASSERT_NE(special, nullptr);
  EXPECT_FALSE(special->has("全選手この練習にする"));
  EXPECT_EQ(special->find("練習目標 特訓：つるつる滑る登り坂")->x, 550);
  const Frame* plain = last_frame_with("練習目標 ロード23km");
  ASSERT_NE(plain, nullptr);
  const Text* copy = plain->find("全選手この練習にする");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->x, 760);
  EXPECT_EQ(copy->y, 84);
  EXPECT_EQ(copy->color, pack_color(0, 200, 0));
}

TEST_F(RunnerScreen, TargetOfAnotherUniversityIsShownButNotChanged) {
  show_univ_runner(1);  // university 1 is not the player's
  senshu_univ_table[1].training_target = training_target_track10000;
  tokkun_type[1] = 3;
  wait_text("練習目標 トラック1万m");
  click(600, 90);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(senshu_univ_table[1].training_target, training_target_track10000);
  EXPECT_EQ(tokkun_type[1], 3);
  const Frame* f = last_frame_with("練習目標 トラック1万m");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->find("練習目標 トラック1万m")->color, pack_color(200, 200, 200));
  EXPECT_FALSE(f->has("全選手この練習にする"));
}

TEST_F(RunnerScreen, WholeTeamTakesTheShownRunnersTraining) {
  show_univ_runner(40);
  senshu_univ_table[40].training_target = training_target_track10000;
  tokkun_type[40] = 0;
  senshu_univ_table[0].training_target = training_target_road23;
  tokkun_type[0] = 4;  // a team-mate's special training is cleared too
  senshu_univ_table[1560].training_target = training_target_track5000;
  senshu_univ_table[1].training_target = training_target_road23;  // university 1: untouched
  tokkun_type[1] = 5;
  wait_pumps(3);  // past the entry handshake
  click_text("全選手この練習にする");
  wait_text("所属選手全て同じ練習にしました(Hit Any Key)");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; id += 40) {
    EXPECT_EQ(senshu_univ_table[id].training_target, training_target_track10000) << id;
    EXPECT_EQ(tokkun_type[id], 0) << id;
  }
  EXPECT_EQ(senshu_univ_table[1].training_target, training_target_road23);
  EXPECT_EQ(tokkun_type[1], 5);
  const Frame* f = last_frame_with("所属選手全て同じ練習にしました(Hit Any Key)");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->find("所属選手全て同じ練習にしました(Hit Any Key)")->x, 400);
  EXPECT_EQ(f->find("所属選手全て同じ練習にしました(Hit Any Key)")->y, 400);
}

TEST_F(RunnerScreen, RenameAndMemoEnterStoresEscapeKeeps) {
  show_koukou_runner(0);
  copy_name(senshu_koukou_table[0].name, "生徒00000");
  std::memset(senshu_koukou_table[0].memo, 0, sizeof senshu_koukou_table[0].memo);
  std::strcpy(senshu_koukou_table[0].memo, "old");
  wait_pumps(3);
  // Rename: the field starts with the name; seven full-width characters are
  // typed after clearing it, the field takes six (12 bytes).
  click_text("生徒00000 (3年)");
  wait_text("生徒00000の名前変更");
  type("\b\b\b\b\b\b\b新名前です長い\r");
  wait_text("少々お待ちください…");
  wait_text("新名前です長 (3年)");
  // Rename cancelled: Escape keeps the name.
  click_text("新名前です長 (3年)");
  wait_text("新名前です長の名前変更");
  type("\b\bAB\x1b");
  wait_text("少々お待ちください…");
  wait_text("メモ：");
  // Memo cancelled, then stored.
  click_text("メモ：");
  wait_text("新名前です長のメモ");
  type("xyz\x1b");
  wait_text("少々お待ちください…");
  wait_text("メモ：");
  click_text("メモ：");
  wait_text("全角40文字以内で入力してください（ESCでキャンセル、ENTERで確定）");
  type(" memo\r");
  wait_text("old memo");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(field(senshu_koukou_table[0].name), "新名前です長");
  EXPECT_EQ(field(senshu_koukou_table[0].memo), "old memo");
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  // The entry page and the wait page as the player sees them.
  const Frame* entry = first_frame_with("生徒00000の名前変更");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->find("生徒00000の名前変更")->x, 300);
  EXPECT_EQ(entry->find("生徒00000の名前変更")->y, 150);
  EXPECT_TRUE(entry->has("全角6文字以内で入力してください（ESCでキャンセル、ENTERで確定）"));
  // Escape still shows the wait page (one presented page per entry).
  int waits = 0;
  for (const Frame& f : frames()) waits += f.has("少々お待ちください…") ? 1 : 0;
  EXPECT_EQ(waits, 4);
}

TEST_F(RunnerScreen, RenameOfAUniversityRunner) {
  show_univ_runner(0);
  wait_pumps(3);
  click_text("走者0000 (4年)");
  wait_text("走者0000の名前変更");
  type("\b\b\b\b\b\bABCDEFGHIJKLMN\r");  // half-width: 12 bytes fit
  wait_text("ABCDEFGHIJKL (4年)");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(field(senshu_univ_table[0].name), "ABCDEFGHIJKL");
  EXPECT_EQ(senshu_univ_table[0].name[12], '\0');
}

TEST_F(RunnerScreen, UpAndDownStepThroughTheRunners) {
  // University tab: Up from the first listed runner wraps to the fortieth
  // (runner-list page 2), Down wraps back to the first, then the second.
  show_univ_runner(0);
  runner_screen_runner_page = 0;
  wait_text("走者0000 (4年)");
  key(DIK_UP);
  wait_text("走者1560 (1年)");
  key(DIK_DOWN);
  wait_text("走者0000 (4年)");
  key(DIK_DOWN);
  wait_text("走者0040 (4年)");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(shown_senshu_univ, 40);
  EXPECT_EQ(runner_screen_runner_page, 0);
  const Frame* last = last_frame_with("走者1560 (1年)");
  ASSERT_NE(last, nullptr);
  const Text* counter = last->find("2/2");
  ASSERT_NE(counter, nullptr) << last->dump();
  EXPECT_EQ(counter->x, 160);
  // The fortieth runner is drawn as the twentieth row of page 2, grey.
  bool row = false;
  for (const Text& t : last->texts)
    row |= t.x == 112 && t.y == 128 + 24 * 19 && t.text == "走者1560(1)" && t.color == pack_color(200, 200, 200);
  EXPECT_TRUE(row) << last->dump();

  // A university with 39 runners: Up from the first changes nothing.
  fresh_window();
  senshu_univ_table[1562].grade = 0;  // university 2 loses a first-year
  show_univ_runner(2);
  wait_text("走者0002 (4年)");
  key(DIK_UP);
  wait_pumps(10);
  run_screen(runner_screen);
  EXPECT_EQ(shown_senshu_univ, 2);

  // High-school tab: Up from the first runner keeps him, Down goes on by year and id.
  fresh_window();
  show_koukou_runner(0);
  wait_text("生徒00000 (3年)");
  key(DIK_UP);
  wait_pumps(10);
  key(DIK_DOWN);
  wait_text("生徒01741 (3年)");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(shown_senshu_koukou, 1741);
  EXPECT_EQ(shown_koukou, 0);
}

TEST_F(RunnerScreen, AnEnterHeldPastTheRenameIsNotTakenForNext) {
  show_koukou_runner(0);
  copy_name(senshu_koukou_table[0].name, "生徒00000");
  wait_pumps(3);
  click_text("生徒00000 (3年)");
  wait_text("生徒00000の名前変更");
  type("\b新");
  key_down(DIK_RETURN);  // the Enter that ends the entry is held past the wait
  wait_text("少々お待ちください…");
  wait_pumps(50);
  key_up(DIK_RETURN);
  wait_pumps(20);
  run_screen(runner_screen);
  EXPECT_EQ(field(senshu_koukou_table[0].name), "生徒0000新");
  EXPECT_EQ(game_screen, SCREEN_RUNNER);  // not the news screen
}

TEST_F(RunnerScreen, EnterAndTheNextLabelOpenTheNewsOrPlayTheOpenEntry) {
  show_koukou_runner(0);
  wait_pumps(3);
  key(DIK_RETURN);
  run_screen(runner_screen);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_mode, MODE_RUNNING);

  fresh_window();
  show_koukou_runner(0);
  entry_screen_open = 1;  // an event's entry list is open: 進む goes straight on
  wait_pumps(3);
  click_text("進む(ENTER)＞＞");
  run_screen(runner_screen);
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  entry_screen_open = 0;
}

// ---- the page's conditional lines ----------------------------------------------------

namespace {

// The text drawn at (x, y) that starts with `prefix`, or nullptr.
const Text* text_at(const Frame& f, int x, int y, const char* prefix) {
  for (const Text& t : f.texts)
    if (t.x == x && t.y == y && t.text.rfind(prefix, 0) == 0) return &t;
  return nullptr;
}

const int kGrey = pack_color(200, 200, 200), kGreen = pack_color(0, 200, 0), kDim = pack_color(100, 100, 100);

}  // namespace

TEST_F(RunnerScreen, UniversityCardFatigueLimitBreaksSchoolAndAptitude) {
  const int32_t hyoji = souryoku_hyoji;
  show_univ_runner(0);
  senshu_univ_rec& u = senshu_univ_table[0];
  struct card_case {
    int32_t fatigue, limit_breaks, era_school, hyoji;
    double curve_b;
    int fatigue_color;
    const char* ability_prefix;  // the first ability line at (710, 20)
  };
  const card_case cases[] = {
      // Fatigue at the threshold is yellow; no limit break, no known school,
      // an aptitude index below 0 (curve_b 0.1 gives 1000 - 1450).
      {kega_threshold, 0, -1, 1, 0.1, pack_color(255, 255, 0), "基本走力"},
      // One below it grey; three breaks; a known school; speed and stamina letters.
      {kega_threshold - 1, 3, 5, 0, 0.16, kGrey, "スピード"},
  };
  for (const card_case& c : cases) {
    SCOPED_TRACE(c.fatigue);
    u.fatigue = c.fatigue;
    u.limit_breaks = c.limit_breaks;
    u.curve_b = c.curve_b;
    senshu_univ_koukou_era_table[0].koukou_id = c.era_school;
    souryoku_hyoji = c.hyoji;
    runner_screen_draw();
    const Frame f = page();
    char fatigue[16];
    std::snprintf(fatigue, sizeof fatigue, "疲労%3d", c.fatigue);
    const Text* t = text_at(f, 630, 60, fatigue);
    ASSERT_NE(t, nullptr) << f.dump();
    EXPECT_EQ(t->color, c.fatigue_color);
    const Text* breaks = f.find("限界突破回数");
    if (c.limit_breaks == 0) {
      EXPECT_EQ(breaks, nullptr);
    } else {
      ASSERT_NE(breaks, nullptr);
      EXPECT_EQ(breaks->text, "限界突破回数 3回");
      EXPECT_EQ(breaks->x, 650);
      EXPECT_EQ(breaks->y, 180);
    }
    const Text* school = text_at(f, 300, 224, "出身高校: ");
    const Text* card = text_at(f, 550, 224, "高校時代の成績を表示");
    ASSERT_NE(school, nullptr);
    ASSERT_NE(card, nullptr);
    if (c.era_school < 0) {
      EXPECT_EQ(school->text, "出身高校: 不明");
      EXPECT_EQ(school->color, kGrey);
      EXPECT_EQ(card->color, kDim);
    } else {
      EXPECT_EQ(school->text, "出身高校: " + std::string(koukou_table[c.era_school].name));
      EXPECT_EQ(school->color, kGreen);
      EXPECT_EQ(card->color, kGreen);
    }
    const Text* ability = text_at(f, 710, 20, c.ability_prefix);
    ASSERT_NE(ability, nullptr) << f.dump();
    if (c.hyoji != 0) {
      EXPECT_NE(ability->text.find("適性距離err 登り"), std::string::npos) << ability->utf8();
    }
  }
  souryoku_hyoji = hyoji;
}

TEST_F(RunnerScreen, ModeLineAndAutoTargetsByTheSwitches) {
  show_koukou_runner(0);  // a runner of the player's school
  game_flags[GF_AUTO_TRAIN_TARGET] = 1741;
  game_flags[GF_AUTO_RECRUIT_TARGET] = 8706;
  train_together_done = 1;  // done this turn: dim by hand, green in auto mode
  struct mode_case {
    int auto_mode, no_train, no_recruit;
    const char* line;
    int color;
  };
  const mode_case cases[] = {
      {1, 0, 0, "一緒に練習・熱烈勧誘オートモード中", kGreen},
      {0, 0, 0, "一緒に練習・熱烈勧誘マニュアルモード中", kGreen},
      {1, 0, 1, "一緒に練習オートモード中", kGreen},
      {0, 0, 1, "一緒に練習マニュアルモード中", kGreen},
      {1, 1, 0, "熱烈勧誘オートモード中", kGreen},
      {0, 1, 0, "熱烈勧誘マニュアルモード中", kGreen},
      {1, 1, 1, "一緒に練習・熱烈勧誘とも「しない」設定です", kGrey},
      {0, 1, 1, "一緒に練習・熱烈勧誘とも「しない」設定です", kGrey},
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE(utf8(c.line) + (c.auto_mode ? " auto" : " manual"));
    game_flags[GF_AUTO_MODE] = c.auto_mode;
    game_flags[GF_NO_TRAIN_TOGETHER] = c.no_train;
    game_flags[GF_NO_RECRUITING] = c.no_recruit;
    runner_screen_draw();
    const Frame f = page();
    const Text* line = text_at(f, 600, 672, "");
    ASSERT_NE(line, nullptr) << f.dump();
    EXPECT_EQ(line->text, c.line);
    EXPECT_EQ(line->color, c.color);
    const Text* train = text_at(f, 610, 702, "");
    const Text* court = text_at(f, 610, 732, "");
    EXPECT_EQ(train != nullptr, c.auto_mode == 1 && c.no_train == 0);
    EXPECT_EQ(court != nullptr, c.auto_mode == 1 && c.no_recruit == 0);
    if (train) {
      EXPECT_EQ(train->text, "生徒01741(3) と一緒に練習中");
    }
    if (court) {
      EXPECT_EQ(court->text, "生徒08706(2)南北0001 を熱烈勧誘中");
    }
    const Text* button = text_at(f, 300, 150, "一緒に練習");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->color, c.auto_mode == 1 ? kGreen : kDim);
  }
}

TEST_F(RunnerScreen, ListPagesAtTheirEnds) {
  // The school list wraps from its first page to the last (88), which holds
  // school 1740 alone.
  show_koukou_runner(0);
  runner_screen_koukou_page = 0;
  wait_pumps(3);
  click(10, 110);  // 前頁
  wait_text("88/88");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(runner_screen_koukou_page, 87);
  Frame f = page();
  ASSERT_NE(text_at(f, 5, 152, "88/88"), nullptr) << f.dump();
  const Text* last = text_at(f, 0, 176, "");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->text, std::string(koukou_table[1740].name));
  for (int i = 1; i < 20; ++i) EXPECT_EQ(text_at(f, 0, 176 + 24 * i, ""), nullptr) << i;

  // A university of twenty runners shows an empty second page of its list.
  for (int32_t id = 3 + 800; id < SENSHU_UNIV_COUNT; id += 40) senshu_univ_table[id].grade = 0;
  show_univ_runner(3);
  runner_screen_runner_page = 1;
  runner_screen_draw();
  f = page();
  ASSERT_NE(text_at(f, 160, 104, "2/2"), nullptr) << f.dump();
  for (int n = 0; n < 20; ++n) EXPECT_EQ(text_at(f, 112, 128 + 24 * n, ""), nullptr) << n;
  runner_screen_runner_page = 0;
  runner_screen_draw();
  f = page();
  EXPECT_NE(text_at(f, 112, 128 + 24 * 19, ""), nullptr);
}

TEST_F(RunnerScreen, HeldTrainingTargetStepsOnEveryPass) {
  // Holding the button on the target steps once a pass (a pause and a frame),
  // not once a click.
  show_univ_runner(0);
  senshu_univ_table[0].training_target = training_target_track5000;
  tokkun_type[0] = 0;
  wait_pumps(3);
  mouse_move(600, 90);
  mouse_down(MOUSE_LEFT);
  wait_pumps(4);
  mouse_up(MOUSE_LEFT);
  wait_pumps(5);
  const int64_t start = now_ms();
  run_screen(runner_screen);
  int32_t target = training_target_track5000, tokkun = 0, steps = 0;
  while (steps < 20 && (target != senshu_univ_table[0].training_target || tokkun != tokkun_type[0])) {
    training_cycle_forward(target, tokkun);
    ++steps;
  }
  EXPECT_GE(steps, 3) << senshu_univ_table[0].training_target << "/" << tokkun_type[0];
  EXPECT_LT(steps, 20);
  EXPECT_GE(now_ms() - start, 200 * steps);  // each step behind its 200 ms pause
}
