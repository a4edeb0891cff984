// The runner screen's high-school duties: 一緒に練習 and 熱烈勧誘 by hand,
// their refusals, the switch to auto mode and its targets, and the search
// for a school by name.
#include <string>

#include "screens/runner_screen.h"
#include "screens_fixture.h"
#include "season/season_settings.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

// School s of the season world holds runners s, s + 1741, ...: ids below 8705
// are in year 3, then year 2; the player's school is 0.

using RunnerDuties = ScreensTest;

TEST_F(RunnerDuties, TrainingTogetherOnGraduationDay) {
  game_month = 3;
  game_day = 25;
  // A second-year is refused: the duty stays open.
  show_koukou_runner(8705);
  senshu_koukou_table[8705].train_together_count = 4;
  wait_pumps(3);
  click_text("一緒に練習");
  wait_text("卒業記念に3年生と一緒に練習しましょう！");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(train_together_done, 0);
  EXPECT_EQ(senshu_koukou_table[8705].train_together_count, 4);
  EXPECT_EQ(train_together_recent[0], -1);

  // A third-year always pays off: the saved-up efforts are spent at once.
  fresh_window();
  show_koukou_runner(1741);
  senshu_koukou_rec& r = senshu_koukou_table[1741];
  r.train_together_count = 100;
  r.train_together_growth = 7;
  const int32_t steps_before = r.growth_steps;
  wait_pumps(3);
  click_text("一緒に練習");
  wait_text("実を結ばせるため 100回特訓します！");
  key(DIK_SPACE);
  wait_text("回成長しました！！");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  const int32_t grown = r.growth_steps - steps_before;
  ASSERT_GE(grown, 1);
  EXPECT_EQ(r.train_together_growth, 7 + grown);
  EXPECT_EQ(r.train_together_count, 0);
  EXPECT_EQ(train_together_done, 1);
  EXPECT_EQ(train_together_recent[0], 1741);
  EXPECT_EQ(train_together_active, 0);
  EXPECT_TRUE(saw_text((std::to_string(grown) + "回成長しました！！").c_str()));
  EXPECT_TRUE(saw_text("100/100"));

  // The duty is done for this turn: a second attempt is refused.
  fresh_window();
  show_koukou_runner(0);
  wait_pumps(3);
  click_text("一緒に練習");
  wait_text("1ターンに1回、1人しか一緒に練習できませんm(__)m");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(train_together_recent[0], 1741);
  EXPECT_EQ(senshu_koukou_table[0].train_together_count, 0);
}

TEST_F(RunnerDuties, RecruitingRefusals) {
  // A third-year of another school cannot be courted.
  show_koukou_runner(1);
  senshu_koukou_table[1].friendship = 40;
  wait_pumps(3);
  click_text("熱烈勧誘");
  wait_text("2年生以下にしか熱烈勧誘できませんm(__)m");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(recruit_done, 0);
  EXPECT_EQ(senshu_koukou_table[1].friendship, 40);
  // His label is dim whatever the turn's flag says.
  const Frame* f = last_frame_with("仲良し度 40");
  ASSERT_NE(f, nullptr);
  const Text* label = nullptr;
  for (const Text& t : f->texts)
    if (t.text == "熱烈勧誘") label = &t;  // the last one drawn is on top
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->color, pack_color(100, 100, 100));

  // One courting a turn.
  fresh_window();
  recruit_done = 1;
  show_koukou_runner(8706);
  senshu_koukou_table[8706].friendship = 10;
  wait_pumps(3);
  click_text("熱烈勧誘");
  wait_text("1ターンに1回、1人しか熱烈勧誘できませんm(__)m");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(senshu_koukou_table[8706].friendship, 10);
  EXPECT_EQ(recruit_recent[0], -1);
}

TEST_F(RunnerDuties, AutoModeToggleAndTargets) {
  game_flags[GF_AUTO_MODE] = 0;
  show_koukou_runner(8706);  // school 1, year 2
  wait_pumps(3);
  click_text("一緒に練習・熱烈勧誘マニュアルモード中");
  wait_text("一緒に練習・熱烈勧誘をオートモードに切り替えました");
  key(DIK_SPACE);
  wait_text("一緒に練習・熱烈勧誘オートモード中");
  click_text("熱烈勧誘");
  wait_text("熱烈勧誘する選手を 生徒08706(2) に変更しました");
  key(DIK_SPACE);
  // The training partner: a runner of the own school, reached by his row.
  wait_text("生徒08706(2)南北0001 を熱烈勧誘中");
  click_text("自分の高校");
  wait_text("生徒01741(3)");
  click_text("生徒01741(3)");
  wait_text("生徒01741 (3年)");
  click_text("一緒に練習");
  wait_text("一緒に練習する選手を 生徒01741(3) に変更しました");
  key(DIK_SPACE);
  wait_text("生徒01741(3) と一緒に練習中");
  wait_pumps(5);
  run_screen(runner_screen);
  EXPECT_EQ(game_flags[GF_AUTO_MODE], 1);
  EXPECT_EQ(game_flags[GF_AUTO_RECRUIT_TARGET], 8706);
  EXPECT_EQ(game_flags[GF_AUTO_TRAIN_TARGET], 1741);
  // Choosing targets is not doing the turn's duties.
  EXPECT_EQ(recruit_done, 0);
  EXPECT_EQ(train_together_done, 0);
  EXPECT_EQ(recruit_recent[0], -1);
  EXPECT_EQ(senshu_koukou_table[8706].friendship, 0);
}

TEST_F(RunnerDuties, SchoolNameSearchShowsTheFirstRunnerOfTheSchool) {
  show_koukou_runner(0);
  wait_pumps(3);
  click_text("高校名検索");
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type("0123\r");  // 南北0123, and no other school name holds these digits
  wait_pumps(3);
  run_screen(runner_screen);
  EXPECT_EQ(shown_koukou, 123);
  EXPECT_EQ(shown_senshu_koukou, 123);
  EXPECT_EQ(runner_screen_koukou_page, 6);
  EXPECT_EQ(runner_screen_tab, 0);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
}

TEST_F(RunnerDuties, PayOffWithoutSavedEffortDoublesTheAttemptsUntilOneGrows) {
  // On 25 March a third-year always pays off. With no saved effort one attempt
  // is made; a round in which he never grows is followed by one twice as long.
  game_month = 3;
  game_day = 25;
  show_koukou_runner(1741);
  senshu_koukou_rec& r = senshu_koukou_table[1741];
  r.train_together_count = 0;
  r.train_together_growth = 2;
  const int32_t steps_before = r.growth_steps;
  wait_pumps(3);
  // With this seed the growth chance misses in the rounds of one and two
  // attempts and is met at the first attempt of the round of four.
  call([] { rand_seed(1); });
  click_text("一緒に練習");
  wait_text("実を結ばせるため 1回特訓します！");
  key(DIK_SPACE);
  wait_text("実を結ばせるため 2回特訓します！");
  key(DIK_SPACE);
  wait_text("実を結ばせるため 4回特訓します！");
  key(DIK_SPACE);
  wait_text("回成長しました！！");
  key(DIK_SPACE);
  wait_pumps(5);
  run_screen(runner_screen);
  const int32_t grown = r.growth_steps - steps_before;
  ASSERT_GE(grown, 1);
  EXPECT_TRUE(saw_text((std::to_string(grown) + "回成長しました！！").c_str()));
  EXPECT_EQ(r.train_together_growth, 2 + grown);
  EXPECT_EQ(r.train_together_count, 0);
  EXPECT_EQ(train_together_done, 1);
  EXPECT_EQ(train_together_recent[0], 1741);
  for (const char* progress : {"1/1", "2/2", "1/4 練習の効果があったようです！", "4/4"})
    EXPECT_TRUE(saw_text(progress)) << progress;
  EXPECT_FALSE(saw_text("実を結ばせるため 8回特訓します！"));
}

TEST_F(RunnerDuties, CourtingRaisesFriendshipUpToAHundred) {
  struct court_case {
    uint32_t seed;
    int32_t before;
    const char* message;
  };
  const court_case cases[] = {
      {1, 99, "熱心に話を聞いてくれました！"},      // a gain of 2
      {106, 90, "とても仲良くなれました！！！"},  // the one-in-a-hundred gain (27 with this seed)
  };
  for (const court_case& c : cases) {
    SCOPED_TRACE(c.seed);
    fresh_window();
    recruit_done = 0;
    show_koukou_runner(8706);  // school 1, year 2
    senshu_koukou_table[8706].friendship = c.before;
    const int32_t previous = recruit_recent[0];
    const uint32_t seed = c.seed;
    wait_pumps(3);
    call([seed] { rand_seed(seed); });
    click_text("熱烈勧誘");
    wait_text(c.message);
    key(DIK_SPACE);
    wait_pumps(5);
    run_screen(runner_screen);
    EXPECT_EQ(senshu_koukou_table[8706].friendship, 100);
    EXPECT_EQ(recruit_done, 1);
    // Newest first; the same runner may stand twice.
    EXPECT_EQ(recruit_recent[0], 8706);
    EXPECT_EQ(recruit_recent[1], previous);
  }
}

TEST_F(RunnerDuties, SchoolNameSearchMatchesWholeCharactersOnly) {
  // "純A" holds the bytes of "ア" across its two characters (the second byte
  // of 純 and the A); only the name that holds the character itself counts.
  copy_name(koukou_table[5].name, "純A");
  copy_name(koukou_table[9].name, "アイ");
  show_koukou_runner(0);
  wait_pumps(3);
  click_text("高校名検索");
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type("ア\r");
  wait_pumps(3);
  run_screen(runner_screen);
  EXPECT_EQ(shown_koukou, 9);
  EXPECT_EQ(shown_senshu_koukou, 9);
}
