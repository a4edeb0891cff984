// The high-school relays that are not run: a fame table refused for a value out
// of its range, a day whose first area is skipped, and meets nobody qualified
// for after every prefectural qualifier was skipped. None of last year's
// results may stand as this year's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "frame/shipped_files.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_test_util.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

const koukou_relay_desc& Y = koukou_relay_yosenkoukou;
const koukou_relay_desc& T = koukou_relay_tikutaikai;
const koukou_relay_desc& N = koukou_relay_ekidenkoukou;
const koukou_relay_desc& S = koukou_relay_ekidenima;

class KoukouRaceNotRun : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<koukou_game_dir>();
    build_koukou_world(21);
    vacation_active = 1;
    vacation_until_year = 9;
    vacation_until_month = 3;
    rand_seed(21);
    ++turn_serial;  // a turn of its own: every failure is told
  }
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
    game_mode = MODE_RUNNING;
  }
  // Last year's results of the four relays: places by school, totals, the
  // flags the qualifiers and the regional meets set.
  void last_year() {
    for (int s = 0; s < KOUKOU_COUNT; ++s) {
      koukou_rec& k = koukou_table[s];
      for (int r = 0; r < KRELAY_KINDS; ++r) {
        k.race_place_history[r].place[0] = s % 6;
        k.race_place_history[r].total[0] = 8000.0 + s;
      }
      k.in_ekidenkoukou = s % 30 == 0;
      k.in_tikutaikai = s % 5 == 0;
      k.tiku_representative = s % 150 == 0;
    }
  }
  void fame_line(const koukou_relay_desc& d, const std::string& first) {
    const std::string path = dir_->file(d.fame_path);
    const std::string shipped = qvtest::read_file(path);
    qvtest::write_file(path, first + shipped.substr(shipped.find('\n')));
  }
  std::unique_ptr<koukou_game_dir> dir_;
};

// A value of a fame table out of 0..FAME_POINTS_MAX: each relay refuses the
// table as it refuses a missing one, before anything is computed, and no
// school's fame changes. (The prefectural field is entered, so that a race
// that took the table would run and pay it.)
TEST_F(KoukouRaceNotRun, FameTableOutOfRangeSkipsTheRaceAndGivesNoFame) {
  struct refused_case {
    const koukou_relay_desc* d;
    int area, month;
    void (*entry)();
    int32_t value;
  } cases[] = {
      {&Y, SMALL_PREF, 10, yosenkoukou_entry, FAME_POINTS_MAX + 1},
      {&T, 3, 11, nullptr, -1},
      {&N, 0, 12, nullptr, FAME_POINTS_MAX + 1},
      {&S, 0, 3, nullptr, -99999999},
  };
  static int32_t fame_before[KOUKOU_COUNT];
  for (const refused_case& c : cases) {
    SCOPED_TRACE(std::string(c.d->fame_path) + " " + std::to_string(c.value));
    fame_line(*c.d, std::to_string(c.value));
    for (int s = 0; s < KOUKOU_COUNT; ++s) fame_before[s] = koukou_table[s].meisei;
    game_mode = MODE_RUNNING;
    game_month = c.month;
    entry_screen_open = 0;
    if (c.entry) c.entry();
    ++turn_serial;
    qvtest::answer_with_a_key(c.d->fame_fail);
    koukou_relay_race(*c.d, c.area);
    EXPECT_EQ(game_mode, MODE_RUNNING);
    EXPECT_TRUE(kit_headless::saw_text(c.d->fame_fail));
    EXPECT_EQ(qvtest::file_size(dir_->file(std::string("data/kako/") + c.d->folder + "/last" +
                                            (c.d->area_kind == KAREA_NATIONAL ? "" : std::to_string(c.area)) + ".dat")),
              -1);
    for (int s = 0; s < KOUKOU_COUNT; ++s) ASSERT_EQ(koukou_table[s].meisei, fame_before[s]) << "school " << s;
  }
}

// The bound itself is a place's points like any other.
TEST_F(KoukouRaceNotRun, FameTableAtItsBoundIsUsed) {
  fame_line(Y, std::to_string(FAME_POINTS_MAX));
  static int32_t fame_before[KOUKOU_COUNT];
  for (int s = 0; s < KOUKOU_COUNT; ++s) fame_before[s] = koukou_table[s].meisei;
  game_mode = MODE_RUNNING;
  yosenkoukou_entry();
  yosenkoukou_race(SMALL_PREF);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1) << kit_headless::guard_message();
  int winner = -1;
  for (int s = 0; s < KOUKOU_COUNT && winner < 0; ++s)
    if (koukou_table[s].race_place_history[Y.krelay].place[0] == 0) winner = s;
  ASSERT_GE(winner, 0);
  int stage_wins = 0;
  for (int j = 0; j < 15; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[winner * 15 + j];
    stage_wins += koukou_entry(r, Y.krelay) != NOT_RUN && *koukou_place_slot(r, Y.krelay) == 0;
  }
  // the table's points, + 10 a stage win, + 10 the place bonus of the first place
  EXPECT_EQ(koukou_table[winner].meisei - fame_before[winner], FAME_POINTS_MAX + 10 * stage_wins + 10);
}

// The day's first prefecture skipped (its field refused): the history still
// moves one edition back and the day's time-loss table is still cleared, so
// that the schools that did not run show "did not run" and the next
// prefecture's time-loss file holds its own runners only.
TEST_F(KoukouRaceNotRun, SkippedFirstAreaStillStartsTheDay) {
  last_year();
  eikyou_begin(0, 0, 0, senshu_koukou_table[0].name, 1, 600.0);  // an earlier race's runner of prefecture 0
  game_mode = MODE_RUNNING;
  yosenkoukou_entry();
  // two runners of one school of prefecture 0 on 1区: its qualifier is skipped
  second_runner_on_first_stage(Y, first_school_of(BIG_PREF));
  qvtest::answer_with_a_key("2名登録されています");
  yosenkoukou_race(BIG_PREF);
  ASSERT_EQ(game_mode, MODE_RUNNING);
  ASSERT_EQ(yosenkoukou_computed[BIG_PREF], 0);
  yosenkoukou_race(SMALL_PREF);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1) << kit_headless::guard_message();
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    const race_place_history_entry& h = koukou_table[s].race_place_history[Y.krelay];
    EXPECT_EQ(h.place[1], s % 6) << "school " << s;
    if (koukou_table[s].todoufuken_id != SMALL_PREF) {
      ASSERT_EQ(h.place[0], NOT_RUN) << "school " << s;
    }
  }
  const std::string eik = qvtest::read_file(dir_->file("data/kako/yosenkoukou/eikyou15.dat"));
  ASSERT_EQ(eik.size(), 4805160u);
  int32_t id = 0;
  std::memcpy(&id, eik.data(), 4);
  EXPECT_EQ(id, -1) << "runner 0 of an earlier race";
}

// Every prefectural qualifier skipped (its fame table gone): nobody qualifies,
// the regional meets and the national meet have nobody to race, and none of
// last year's representatives, flags or places stands as this year's.
TEST_F(KoukouRaceNotRun, EveryQualifierSkippedLeavesNothingOfLastYear) {
  last_year();
  ASSERT_EQ(std::remove(dir_->file(Y.fame_path).c_str()), 0);
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key(Y.fame_fail);
  yosenkoukou_entry();
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
  ASSERT_EQ(game_mode, MODE_RUNNING);

  game_month = 11;
  entry_screen_open = 0;
  tikutaikai_entry();
  for (int t = 0; t < TIKU_COUNT; ++t) {
    tikutaikai_race(t);
    EXPECT_EQ(tikutaikai_computed[t], 1) << "region " << t;
  }
  game_month = 12;
  entry_screen_open = 0;
  event_computed = 0;
  ekidenkoukou_entry();
  ekidenkoukou_race();
  ASSERT_EQ(game_mode, MODE_RUNNING) << kit_headless::guard_message();
  EXPECT_EQ(event_computed, 1);

  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    SCOPED_TRACE("school " + std::to_string(s));
    const koukou_rec& k = koukou_table[s];
    ASSERT_EQ(k.in_tikutaikai, 0);
    ASSERT_EQ(k.in_ekidenkoukou, 0);
    ASSERT_EQ(k.tiku_representative, 0);
    for (const koukou_relay_desc* d : {&Y, &T, &N}) {
      const race_place_history_entry& h = k.race_place_history[d->krelay];
      ASSERT_EQ(h.place[0], NOT_RUN) << d->folder;
      ASSERT_EQ(h.total[0], NO_RACE_TIME_F) << d->folder;
      ASSERT_EQ(h.place[1], s % 6) << d->folder << ": last year's edition one back";
    }
  }
}

}  // namespace
