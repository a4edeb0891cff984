// The per-runner log entries with their texts and the 100-byte cut, and the
// auto mode's training together and courting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "season/auto_mode.h"
#include "season/growth.h"
#include "season/runner_creation.h"
#include "season/season_settings.h"
#include "season/turn_logs.h"
#include "turn_fixture.h"
#include "world/world.h"

namespace {

// Takes the text only up to its first zero byte or the end of the field, whichever comes first, so
// a line filled to the last byte is still read without going past the record.
std::string text(const nenpyou_line& l) { return std::string(l.text, strnlen(l.text, sizeof l.text)); }
// Reads the record's first four bytes as an int32_t: the first line of a university entry carries
// game_year (3 here), the middle lines -1 and the closing blank line -2.
int32_t tag(const nenpyou_line& l) {
  int32_t v;
  // memcpy reads the leading bytes without relying on the record's alignment or on casting it to
  // another type.
  std::memcpy(&v, &l, 4);
  return v;
}

// ---- log entries -------------------------------------------------------------------

class SeasonLogEntries : public ::testing::Test {
 protected:
  // Sets up runner 0 of university 0 so that every value in the log lines is known, on date 25
  // April of year 3.
  void SetUp() override {
    fill_world_constant_tables();
    game_year = 3;
    game_month = 4;
    game_day = 25;
    copy_name(univ_table[0].name, "東西00");
    copy_name(koukou_table[0].name, "南北0000");
    senshu_univ_rec& r = senshu_univ_table[0];
    r.univ_id = 0;
    r.grade = 2;
    r.injured = 0;
    r.fatigue = 12;
    r.condition = 85;
    // 1565 shows as the track 10,000 m target; the variants test shows 1500 as 5,000 m, and both
    // 1650 and 1234 as the road 23 km target.
    r.training_target = 1565;
    tokkun_type[0] = 0;
    r.curve_b = 1565e-4;  // aptitude index 115: 10 km
    r.curve_a = static_cast<double>(limit_curve(1565, 98470.0)) * 1e-9;  // base power 0: C
    // The abilities sit on the grade-letter edges the second line shows: 97 and 99 give S, 80
    // gives A but 79 gives B, 60 gives B but 59 gives C, 40 gives C, 20 gives D, and 19 and 1 give
    // E.
    r.uphill = 97;
    r.downhill = 80;
    r.solo = 60;
    r.temper = 40;
    r.charisma = 20;
    r.wind_res = 19;
    r.heat_res = 99;
    r.cold_res = 1;
    r.stability = 79;
    r.recovery = 59;
    r.tenacity = 85;
    r.spurt = 97;
    r.limit_breaks = 0;
    // The times are seconds shown as minutes and seconds: 825 becomes 13分45秒, 1710 becomes 28分30秒,
    // and 59940 becomes 999分00秒.
    r.best_5000 = 825;
    r.best_10000 = 1710;
    r.best_half = 59940;
  }
};

TEST_F(SeasonLogEntries, UniversityRunnerFiveLines) {
  nenpyou_line l[5];
  ASSERT_EQ(univ_runner_log_entry(0, l), 5);
  EXPECT_EQ(text(l[0]), "東西00大学 2年生  疲労 12  調子 85  練習目標 トラック1万m");
  EXPECT_EQ(text(l[1]), "基本走力C 適性距離10km 登りS 下りA 単B 気C カリD 風E 暑S 寒E 安B 回C");
  EXPECT_EQ(text(l[2]), "長距離粘りA  スパート力S");
  EXPECT_EQ(text(l[3]), "best5千 13分45秒  best1万 28分30秒  bestハーフ999分00秒");
  EXPECT_EQ(text(l[4]), "");
  const int32_t tags[5] = {3, -1, -1, -1, -2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tag(l[i]), tags[i]);
    int32_t month, day;
    // Month and day follow the tag as int32_t values at byte offsets 4 and 8 of every line, the
    // blank closing line included.
    std::memcpy(&month, reinterpret_cast<const char*>(&l[i]) + 4, 4);
    std::memcpy(&day, reinterpret_cast<const char*>(&l[i]) + 8, 4);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(day, 25);
    const char* after = l[i].text + text(l[i]).size();
    // Everything from the end of the text through offset 101 of the text field must be zero, so no
    // bytes from an earlier, longer line remain.
    for (const char* p = after; p < l[i].text + 101; ++p) ASSERT_EQ(*p, 0) << "no stray bytes in the record";
  }
}

TEST_F(SeasonLogEntries, UniversityFirstLineVariants) {
  struct {
    int32_t injured, tokkun, target;
    const char* first;
  } cases[] = {
      {0, 0, 1500, "東西00大学 2年生  疲労 12  調子 85  練習目標 トラック5千m"},
      {0, 0, 1650, "東西00大学 2年生  疲労 12  調子 85  練習目標 ロード23km"},
      {0, 0, 1234, "東西00大学 2年生  疲労 12  調子 85  練習目標 ロード23km"},
      {0, 4, 1500, "東西00大学 2年生  疲労 12  調子 85  練習目標 特訓：昭和の体罰は逆効果"},
      {0, 10, 1500, "東西00大学 2年生  疲労 12  調子 85  練習目標 特訓：秘伝液一気飲み"},
      {1, 4, 1500, "東西00大学 2年生    【怪我あり】"},
  };
  // A nonzero tokkun_type replaces the target label with the training's name, and an injury
  // replaces the whole tail after the grade with 【怪我あり】.
  for (auto& c : cases) {
    senshu_univ_table[0].injured = c.injured;
    tokkun_type[0] = c.tokkun;
    senshu_univ_table[0].training_target = c.target;
    nenpyou_line l[5];
    univ_runner_log_entry(0, l);
    EXPECT_EQ(text(l[0]), c.first);
  }
  // Limit breaks are added to the third line of a university entry; a curve_b outside the distance
  // table prints err in place of a distance.
  senshu_univ_table[0].limit_breaks = 3;
  senshu_univ_table[0].curve_b = 1440e-4;  // outside the suited-distance table
  nenpyou_line l[5];
  univ_runner_log_entry(0, l);
  EXPECT_EQ(text(l[2]), "長距離粘りA  スパート力S  限界突破回数 3回");
  // The position of "適性距離err 登りS" must equal the position of "適性距離", so the distance field reads
  // err and the uphill grade follows right after it.
  EXPECT_EQ(text(l[1]).find("適性距離err 登りS"), text(l[1]).find("適性距離"));
}

TEST_F(SeasonLogEntries, HighSchoolRunnerFourLines) {
  senshu_koukou_rec& r = senshu_koukou_table[0];
  r.koukou_id = 0;
  r.grade = 1;
  r.injured = 0;
  r.fatigue = 0;
  r.condition = 50;
  r.limit_breaks = 0;
  r.speed_rank = 1;
  r.stamina_rank = 5;
  r.uphill = r.downhill = r.solo = r.temper = r.charisma = r.wind_res = r.heat_res = r.cold_res = 50;
  r.stability = 97;
  r.recovery = 10;
  r.best_1500 = 360001.0;
  r.best_5000 = 59940.0;
  r.best_10000 = 1805.9;
  nenpyou_line l[4];
  // The grades map from rank 1 to A and rank 5 to E. The times are cut to whole seconds: 360001
  // gives 6000分01秒 and 1805.9 gives 30分05秒. Once the minutes outgrow their width, the number runs
  // straight on from the label.
  ASSERT_EQ(koukou_runner_log_entry(0, l), 4);
  EXPECT_EQ(text(l[0]), "南北0000高校 1年生    疲労  0  調子 50");
  EXPECT_EQ(text(l[1]), "スピードA スタミナE 登りC 下りC 単C 気C カリC 風C 暑C 寒C 安S 回E");
  EXPECT_EQ(text(l[2]), "best15006000分01秒  best5千999分00秒  best1万 30分05秒");
  EXPECT_EQ(tag(l[3]), -2);
  // For a high-school runner the limit-break count goes on the first line, and an injury still
  // overrides everything after the grade.
  r.limit_breaks = 2;
  koukou_runner_log_entry(0, l);
  EXPECT_EQ(text(l[0]), "南北0000高校 1年生    疲労  0  調子 50  限界突破回数 2回");
  r.injured = 1;
  koukou_runner_log_entry(0, l);
  EXPECT_EQ(text(l[0]), "南北0000高校 1年生    【怪我あり】");
}

TEST_F(SeasonLogEntries, LongLinesAreCutAtACharacterBoundary) {
  // Extreme values make the first line longer than 100 bytes; choose the
  // grade so that byte 100 falls inside a 2-byte character.
  copy_name(univ_table[0].name, "東西南北東西");
  senshu_univ_rec& r = senshu_univ_table[0];
  r.fatigue = INT32_MIN;
  r.condition = INT32_MIN;
  tokkun_type[0] = 4;
  bool tested = false;
  for (int32_t grade : {-1000000000, INT32_MIN}) {
    r.grade = grade;
    char full[300];
    // Rebuilds the uncut first line in the entry's own layout, so the entry must equal this line's
    // longest prefix that cp932_cut_length allows within 100 bytes.
    std::snprintf(full, sizeof full, "東西南北東西大学 %d年生  疲労%3d  調子%3d  練習目標 特訓：昭和の体罰は逆効果", grade,
                  r.fatigue, r.condition);
    ASSERT_GT(std::strlen(full), 100u);
    size_t naive_ok = cp932_cut_length(full, 100);
    nenpyou_line l[5];
    univ_runner_log_entry(0, l);
    std::string cut = text(l[0]);
    EXPECT_LE(cut.size(), 100u);
    EXPECT_EQ(cut, std::string(full, naive_ok));
    EXPECT_TRUE(cp932_valid(cut.data(), cut.size()));
    // A cut length of 99 means byte 100 would have split a two-byte character, which is the case
    // this test exists to cover.
    if (naive_ok == 99) tested = true;
  }
  EXPECT_TRUE(tested) << "one case must cut in the middle of a character";
}

// ---- auto mode -----------------------------------------------------------------------

class SeasonAutoMode : public SeasonTurn {
 protected:
  // Turns auto mode on with a training target and a courting target, clears both done flags, and
  // sets the date to 5 June of year 1.
  void SetUp() override {
    SeasonTurn::SetUp();
    game_flags[GF_AUTO_MODE] = 1;
    game_flags[GF_AUTO_TRAIN_TARGET] = 17410;  // a first-year of school 0, the player's
    game_flags[GF_AUTO_RECRUIT_TARGET] = 17411;  // a first-year of school 1
    train_together_done = 0;
    recruit_done = 0;
    set_date(1, 6, 5);
  }
};

TEST_F(SeasonAutoMode, EffortPaysOffWithAtLeastOneGrowth) {
  vacation_active = 1;  // no messages
  int paid = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    rand_seed(seed);
    senshu_koukou_rec& r = senshu_koukou_table[17410];
    r.train_together_count = 0;
    r.train_together_growth = 0;
    train_together_done = 0;
    // With courting marked done, only the training duty runs on each seed.
    recruit_done = 1;
    auto_mode_duties();
    ASSERT_EQ(train_together_done, 1);
    ASSERT_EQ(train_together_active, 0);
    ASSERT_EQ(train_together_grew, 0);
    ASSERT_EQ(train_together_recent[0], 17410);
    // A payoff resets the count to 0 and records at least one growth; a miss leaves one session
    // counted and no growth.
    if (r.train_together_count == 0) {
      ++paid;
      ASSERT_GE(r.train_together_growth, 1);
    } else {
      ASSERT_EQ(r.train_together_count, 1);
      ASSERT_EQ(r.train_together_growth, 0);
    }
  }
  // The payoff rate must fall between 2% and 8%, that is between 8 and 32 of the 400 seeds.
  EXPECT_NEAR(paid / 400.0, 0.05, 0.03);
}

TEST_F(SeasonAutoMode, ThirdYearPaysOffOnGraduationDayWithAMessage) {
  const int id = 0;  // a third-year of school 0
  game_flags[GF_AUTO_TRAIN_TARGET] = id;
  // On 25 March a third-year's training pays off at once, and a message shows the number of
  // growths.
  set_date(1, 3, 25);
  senshu_koukou_table[id].train_together_count = 0;
  recruit_done = 1;
  restart_script();
  kit_headless::wait_pumps(3);
  // The key queued after three pumps answers the message's prompt, so auto_mode_duties can return.
  kit_headless::key(DIK_A);
  idle();
  auto_mode_duties();
  EXPECT_EQ(senshu_koukou_table[id].train_together_count, 0);
  EXPECT_GE(senshu_koukou_table[id].train_together_growth, 1);
  const kit_headless::Frame& f = kit_headless::frames().back();
  ASSERT_TRUE(f.has("Hit any key or click"));
  EXPECT_EQ(f.find("Hit any key or click")->x, 500);
  EXPECT_EQ(f.find("Hit any key or click")->y, 500);
  char expected[200];
  std::snprintf(expected, sizeof expected, "一緒に練習している 生徒00000(3) が %d回 成長しました!",
                senshu_koukou_table[id].train_together_growth);
  EXPECT_TRUE(f.has(expected)) << f.dump();
}

TEST_F(SeasonAutoMode, TargetsThatDoNotQualifyAreLeftAlone) {
  struct {
    int32_t train, recruit;
  } cases[] = {
      {-1, -5},                 // outside the table
      {SENSHU_KOUKOU_COUNT, 1 << 30},
      {17411, 0},               // not the player's school; a 3rd-year
      {17411, 17410},           // the player's own school is not courted
  };
  // Each case has a training id that does not qualify (out of range, or not in the player's
  // school) and a courting id that does not qualify (out of range, a third-year, or the player's
  // own school), so neither duty may run.
  for (auto& c : cases) {
    game_flags[GF_AUTO_TRAIN_TARGET] = c.train;
    game_flags[GF_AUTO_RECRUIT_TARGET] = c.recruit;
    train_together_done = 0;
    recruit_done = 0;
    auto_mode_duties();
    EXPECT_EQ(train_together_done, 0);
    EXPECT_EQ(recruit_done, 0);
  }
  // A runner without a school matching a player without one: growth could
  // never pay off, so the duty is not attempted (it used to loop for ever).
  const int32_t school = senshu_koukou_table[17410].koukou_id;
  senshu_koukou_table[17410].koukou_id = -1;
  player_koukou = -1;
  game_flags[GF_AUTO_TRAIN_TARGET] = 17410;
  // Courting is switched off so that only the training duty is judged.
  game_flags[GF_NO_RECRUITING] = 1;
  uint32_t seed = 1;  // one whose first draw would pay off (below 5)
  for (;; ++seed) {
    rand_seed(seed);
    if (rand_upto(99) < 5) break;
  }
  // Reseeding replays that paying draw, so train_together_done staying 0 shows the duty was
  // skipped rather than lost to chance.
  rand_seed(seed);
  train_together_done = 0;
  auto_mode_duties();
  EXPECT_EQ(train_together_done, 0);
  // Puts the school and player values back for the later steps of this fixture.
  senshu_koukou_table[17410].koukou_id = school;
  player_koukou = 0;
  game_flags[GF_NO_RECRUITING] = 0;
}

TEST_F(SeasonAutoMode, CourtingRaisesFriendshipUpToHundred) {
  vacation_active = 1;
  senshu_koukou_rec& r = senshu_koukou_table[17411];
  int big = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    rand_seed(seed);
    r.friendship = 50;
    train_together_done = 1;
    recruit_done = 0;
    auto_mode_duties();
    ASSERT_EQ(recruit_done, 1);
    int gain = r.friendship - 50;
    // A courting gain is either small (0 to 2) or large (20 to 30), and large gains come on at
    // most 12 of the 300 seeds.
    ASSERT_TRUE((gain >= 0 && gain <= 2) || (gain >= 20 && gain <= 30)) << gain;
    big += gain >= 20;
  }
  EXPECT_LE(big, 12);
  EXPECT_EQ(recruit_recent[0], 17411);
  EXPECT_EQ(recruit_recent[4], 17411) << "the same id again on every turn";
  // Starting at 99, even a large gain must leave friendship capped at 100.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    rand_seed(seed);
    r.friendship = 99;
    recruit_done = 0;
    auto_mode_duties();
    ASSERT_LE(r.friendship, 100);
  }
}

// Each duty is skipped when its switch flag is set, and also when its done flag already holds 1.
TEST_F(SeasonAutoMode, DutiesSwitchedOffOrDone) {
  game_flags[GF_NO_TRAIN_TOGETHER] = 1;
  game_flags[GF_NO_RECRUITING] = 1;
  auto_mode_duties();
  EXPECT_EQ(train_together_done, 0);
  EXPECT_EQ(recruit_done, 0);
  game_flags[GF_NO_TRAIN_TOGETHER] = 0;
  game_flags[GF_NO_RECRUITING] = 0;
  train_together_done = 1;
  recruit_done = 1;
  int32_t count = senshu_koukou_table[17410].train_together_count;
  int32_t friendship = senshu_koukou_table[17411].friendship;
  auto_mode_duties();
  EXPECT_EQ(senshu_koukou_table[17410].train_together_count, count);
  EXPECT_EQ(senshu_koukou_table[17411].friendship, friendship);
}

}  // namespace
