// The high-school track meets: the automatic entry, the closed-formula times
// and the national order, bests and records, the all-schools day's fame and
// chronicles, and the entry and result pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_track.h"
#include "koukou_test_util.h"
#include "race/race.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// Fixture for the track meets: each test starts from a world built with seed 31 on 25 June, in
// running mode, with no event computed and no entry screen open, and up to 500 frames kept so that
// a test can read back pages drawn earlier.
class KoukouTrack : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start(0);
    kit_headless::record_frames(500);
    dir_ = std::make_unique<koukou_game_dir>();
    // The chronicles read back by the all-schools test live under data/kako, so the folder has to
    // exist before any meet runs.
    ASSERT_TRUE(game_make_dirs("data/kako") && game_make_dirs("data/tenki"));  // made at start-up
    build_koukou_world(31);
    game_month = 6;
    game_day = 25;
    game_mode = MODE_RUNNING;
    event_computed = 0;
    entry_screen_open = 0;
  }
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
    game_mode = MODE_RUNNING;
  }
  std::unique_ptr<koukou_game_dir> dir_;
};

TEST_F(KoukouTrack, EntryTimesOrderBestsAndRecords) {
  // Fatigue 15 and 16 sit on either side of the automatic entry's limit checked below, and runner
  // 2 is rested but injured, so only the injury can keep him out.
  senshu_koukou_table[0].fatigue = 15;
  senshu_koukou_table[0].injured = 0;
  senshu_koukou_table[1].fatigue = 16;
  senshu_koukou_table[2].injured = 1;
  senshu_koukou_table[2].fatigue = 0;
  // two runners with the same time: the lower id places first
  senshu_koukou_rec& a = senshu_koukou_table[30];
  senshu_koukou_rec& b = senshu_koukou_table[31];
  for (senshu_koukou_rec* r : {&a, &b}) {
    r->fatigue = 0;
    r->injured = 0;
    r->condition = 100;
  }
  // b takes a's curve and resistances, so with the weather and wind neutral both get the same
  // closed-formula time and only the id can order them.
  b.curve_a = a.curve_a, b.curve_b = a.curve_b, b.wind_res = a.wind_res, b.heat_res = a.heat_res;
  a.stability = 97;
  // A best of 59940 s is far slower than any meet time, so the race must set a new best, which is
  // what raises a's stability from 97.
  a.best_5000 = 59940.0;
  kit_headless::wait_pumps(100000);
  // With no weather term and no wind, the time is the base formula alone, which the expectation
  // below recomputes.
  weather_class = 4;  // 極寒: no term on the track
  wind_class = 0;
  vacation_active = 1;
  koukou_5000m_entry();
  EXPECT_EQ(senshu_koukou_table[0].entry_5000, 1) << "fatigue 15 is entered";
  EXPECT_EQ(senshu_koukou_table[1].entry_5000, 0) << "fatigue 16 is not";
  EXPECT_EQ(senshu_koukou_table[2].entry_5000, 0) << "an injured runner is never entered automatically";
  // Kept to show that the race adds 10 fatigue to an entrant and none to runner 1, who was not
  // entered.
  const int32_t fatigue_a = a.fatigue, fatigue_1 = senshu_koukou_table[1].fatigue;
  koukou_5000m_race();
  ASSERT_EQ(event_computed, 1);
  // The base time is curve_a·d² + curve_b·d at d = 5000 (25e6 is 5000²), passed through the same
  // correction the race uses.
  const double T = koukou_time_correct(a.curve_a * 25e6 + a.curve_b * 5000, 5000);
  EXPECT_NEAR(a.meet_time, T, 1e-9) << "fit, rested, no wind, 極寒";
  EXPECT_EQ(a.meet_time, b.meet_time);
  EXPECT_EQ(b.meet_place, a.meet_place + 1);
  EXPECT_EQ(a.fatigue, fatigue_a + 10);
  EXPECT_EQ(senshu_koukou_table[1].fatigue, fatigue_1);
  EXPECT_EQ(a.best_5000, a.meet_time);
  EXPECT_EQ(a.stability, 99) << "a new best raises stability, at most to 99";
  // The stored value equals game_month 6 from SetUp, the month the new best was run.
  EXPECT_EQ(a.record_dates[0][1], 6);
  // the national order: entrants by time, then the others by id
  int entrants = 0;
  // entry_5000 is 0 or 1 for each runner, so the sum is the field size.
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) entrants += senshu_koukou_table[i].entry_5000;
  // koukou_sort_ids covers every runner and meet_place is the index into it; below the field size
  // the times must not fall, above it the ids must rise, and the one pair straddling the last
  // entrant and the first non-entrant is checked by neither.
  for (int p = 1; p < SENSHU_KOUKOU_COUNT; ++p) {
    const senshu_koukou_rec& x = senshu_koukou_table[koukou_sort_ids[p - 1]];
    const senshu_koukou_rec& y = senshu_koukou_table[koukou_sort_ids[p]];
    ASSERT_EQ(y.meet_place, p);
    if (p < entrants) {
      ASSERT_LE(x.meet_time, y.meet_time);
    } else if (p > entrants) {
      ASSERT_LT(koukou_sort_ids[p - 1], koukou_sort_ids[p]) << "non-entrants follow in id order";
    }
  }
  // Runner 1 was not entered, so he must be placed among the non-entrants.
  EXPECT_EQ(senshu_koukou_table[1].meet_place >= entrants, true);
  // all-time top ten and the winner's school and areas
  const senshu_koukou_rec& w = senshu_koukou_table[koukou_sort_ids[0]];
  // The winner's time heads the all-time list, and the list stays ascending over its ten slots.
  EXPECT_EQ(rekidai_koukou.top10_5000_time[0], w.meet_time);
  for (int j = 1; j < 10; ++j) EXPECT_LE(rekidai_koukou.top10_5000_time[j - 1], rekidai_koukou.top10_5000_time[j]);
  EXPECT_EQ(koukou_table[w.koukou_id].team_records[KTRACK_5000].time, w.meet_time);
  // The winner's time also becomes the school, prefecture and region record, and the prefecture's
  // record carries the school's name.
  const area_rec& pref = todoufuken_table[koukou_table[w.koukou_id].todoufuken_id];
  EXPECT_EQ(pref.track_records[KTRACK_5000].time, w.meet_time);
  EXPECT_EQ(tiku_table[pref.tiku_id].track_records[KTRACK_5000].time, w.meet_time);
  EXPECT_EQ(std::string(pref.track_records[KTRACK_5000].school), std::string(koukou_table[w.koukou_id].name));
}

TEST_F(KoukouTrack, AllSchoolsDayGivesFameToTheFirstHundredAndWritesEveryChronicle) {
  game_month = 8;
  game_day = 5;
  vacation_active = 1;
  kit_headless::wait_pumps(100000);
  // static keeps these KOUKOU_COUNT-entry arrays out of the test's stack frame.
  static int32_t before[KOUKOU_COUNT];
  for (int s = 0; s < KOUKOU_COUNT; ++s) before[s] = koukou_table[s].meisei;
  koukou_5000m_entry();
  koukou_5000m_race();
  ASSERT_EQ(event_computed, 1);
  static int32_t want[KOUKOU_COUNT];
  std::memset(want, 0, sizeof want);
  // Place p gives 100 - p to its runner's school, so place 0 gives 100 and place 99 gives 1; a
  // school with two runners in the hundred gets both amounts added.
  for (int p = 0; p < 100; ++p) want[senshu_koukou_table[koukou_sort_ids[p]].koukou_id] += 100 - p;
  int quiet = -1;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    ASSERT_EQ(koukou_table[s].meisei - before[s], want[s]) << "school " << s;
    // quiet ends as the last school that earned nothing, whose chronicle must say it had no one in
    // the first hundred.
    if (want[s] == 0) quiet = s;
  }
  ASSERT_GE(quiet, 0);
  const std::string chron = qvtest::read_file(dir_->file("data/kako/nenpyou_koukou" + std::to_string(quiet) + ".dat"));
  // The chronicle file holds 339 bytes, three times 113.
  ASSERT_EQ(chron.size(), 3u * 113);
  EXPECT_NE(chron.find("100位以内なし"), std::string::npos);
  const senshu_koukou_rec& w = senshu_koukou_table[koukou_sort_ids[0]];
  // The per-grade slots are indexed by grade - 1, and place 0 is first.
  EXPECT_EQ(w.zentai_5000_place[w.grade - 1], 0);
  EXPECT_EQ(w.zentai_5000_time[w.grade - 1], w.meet_time);
}

TEST_F(KoukouTrack, EntryAndResultPages) {
  kit_headless::wait_text("次の画面で出場選手を決定してください");
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::wait_pumps(5);
  kit_headless::click_text("全て不出場");
  kit_headless::wait_text("0人選択済");
  kit_headless::click(10, 50 + 8);  // row 0 flips to 出場
  kit_headless::wait_text("1人選択済");
  kit_headless::click_text("大会へ進む＞＞");
  // The queued script plays while the entry runs: all out, then row 0 flipped in, so exactly one
  // of the player's fifteen runners may stand entered.
  koukou_1500m_entry();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  int mine = 0;
  for (int j = 0; j < 15; ++j) mine += senshu_koukou_table[player_koukou * 15 + j].entry_1500;
  EXPECT_EQ(mine, 1);
  // list_row_ids maps the rows of the entry page to runner ids.
  EXPECT_EQ(senshu_koukou_table[list_row_ids[0]].entry_1500, 1);

  // reset drops the entry page's script and frames before the result page's steps are queued.
  kit_headless::reset();
  kit_headless::record_frames(500);
  kit_headless::wait_text("イベント終了＞＞");
  kit_headless::key(DIK_DOWN);
  kit_headless::wait_text("あなたの高校　");
  kit_headless::key(DIK_RETURN);
  // Cleared so that the 1 expected after the race can only come from this race's result pages.
  game_flags[GF_RESULT_PAGE2] = 0;
  koukou_1500m_race();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(event_computed, 1);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);
  // Every scripted step was consumed, so the race's pages took each key as queued.
  EXPECT_EQ(kit_headless::steps_left(), 0u);

  // The result page draws the race's order even after the entry list has
  // refilled the sort scratch with the player's roster.
  auto first_eight = [] {
    game_flags[GF_RESULT_PAGE2] = 0;
    koukou_track_result_draw(koukou_track_1500);
    std::string out;
    // Eight rows, 40 pixels apart from y 80, read at x 100, where the result page puts each
    // place's runner.
    for (int y = 80; y < 80 + 8 * 40; y += 40)
      for (const kit_headless::Text& x : kit_headless::page().texts)
        if (x.y == y && x.x == 100) out += x.text + "|";
    return out;
  };
  const std::string before = first_eight();
  std::string want;
  // The expected text is built from the race's own places: for each place 0 to 7, the entered
  // runner holding it, as name(grade) school.
  for (int p = 0; p < 8; ++p)
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
      const senshu_koukou_rec& r = senshu_koukou_table[i];
      if (r.entry_1500 != 1 || r.meet_place != p) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%s(%d) %s|", r.name, r.grade, koukou_table[r.koukou_id].name);
      want += line;
    }
  EXPECT_EQ(before, want);
  // Drawing the entry list refills the shared sort scratch with the player's roster; the result
  // page drawn again must still give the race's order.
  koukou_1500m_entry_draw();
  EXPECT_EQ(first_eight(), want);
}

// The player's own entrants: 全て出場 enters the injured too, a right click
// flips a box like a left one, a held button flips it again every 200 ms, and
// the count below the list follows.
TEST_F(KoukouTrack, EntryBoxesFlipOnEitherButtonAndAgainWhileHeld) {
  // Runner 4 of the player's school is injured, so the game leaves him out but 全て出場 must enter
  // him.
  senshu_koukou_rec& hurt = senshu_koukou_table[player_koukou * 15 + 4];
  hurt.injured = 1;
  kit_headless::wait_text("次の画面で出場選手を決定してください");
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_text("大会へ進む＞＞");
  kit_headless::wait_pumps(5);
  kit_headless::call([&] { EXPECT_EQ(hurt.entry_1500, 0) << "an injured runner is not entered by the game"; });
  kit_headless::click_text("全て出場");
  kit_headless::wait_text("15人選択済");
  kit_headless::call([&] { EXPECT_EQ(hurt.entry_1500, 1); });
  kit_headless::click_text("全て不出場");
  kit_headless::wait_text("0人選択済");
  kit_headless::click(10, 50 + 8, MOUSE_RIGHT);  // row 0: the right button flips too
  kit_headless::wait_text("1人選択済");
  // Both times are taken by call() inside the script, so they are read on the kit's clock at those
  // very steps.
  int64_t held_from = 0, held_to = 0;
  kit_headless::mouse_move(10, 80 + 8);  // row 1 held down
  kit_headless::call([&] { held_from = kit_headless::now_ms(); });
  kit_headless::mouse_down(MOUSE_LEFT);
  // 2000 pumps with the button down give the repeat enough time to flip row 1 several times.
  kit_headless::wait_pumps(2000);
  kit_headless::mouse_up(MOUSE_LEFT);
  kit_headless::call([&] { held_to = kit_headless::now_ms(); });
  kit_headless::wait_pumps(50);
  kit_headless::click_text("大会へ進む＞＞");
  koukou_1500m_entry();
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(game_mode, MODE_RUNNING);

  const senshu_koukou_rec& row0 = senshu_koukou_table[list_row_ids[0]];
  const senshu_koukou_rec& row1 = senshu_koukou_table[list_row_ids[1]];
  EXPECT_EQ(row0.entry_1500, 1);
  // the row-1 cell while the button was held: each flip 200 ms after the last
  std::vector<int64_t> flips;
  std::string last;
  int last_count = -1;
  // Walks every recorded frame: a change of the text at (2, 80), row 1's box, after the button
  // went down counts as one flip, and the text at (10, 670) is the count under the list.
  for (const auto& f : kit_headless::frames()) {
    for (const auto& t : f.texts) {
      if (t.x == 2 && t.y == 80 && t.text != last) {
        if (!last.empty() && f.time_ms >= held_from) flips.push_back(f.time_ms);
        last = t.text;
      }
      if (t.x == 10 && t.y == 670) std::sscanf(t.utf8().c_str(), "%d", &last_count);
    }
  }
  ASSERT_GE(flips.size(), 3u) << "a held button flips more than once";
  // The last flip may come at most one 200 ms step after the release.
  EXPECT_LE(flips.back(), held_to + 200);
  for (size_t k = 1; k < flips.size(); ++k) {
    // Each repeat waits at least 200 ms and stays under 260 ms after the one before.
    EXPECT_GE(flips[k] - flips[k - 1], 200) << k;
    EXPECT_LT(flips[k] - flips[k - 1], 260) << k;
  }
  // the first flip entered him (he was out), so an odd number of flips leaves him in
  EXPECT_EQ(row1.entry_1500, static_cast<int32_t>(flips.size() % 2));
  int mine = 0;
  for (int j = 0; j < 15; ++j) mine += senshu_koukou_table[player_koukou * 15 + j].entry_1500;
  EXPECT_EQ(mine, 1 + row1.entry_1500);
  EXPECT_EQ(last_count, mine) << "the count below the list";
}

TEST_F(KoukouTrack, MissingAllSchoolsFameTableIsFoundBeforeAnythingIsWritten) {
  game_month = 7;
  game_day = 25;
  vacation_active = 1;
  kit_headless::wait_pumps(100000);
  koukou_1500m_entry();
  // The table is removed after the entry, so the entry still runs and only the race finds it
  // missing.
  ASSERT_EQ(std::remove(dir_->file("data/meisei/zentai1500.txt").c_str()), 0);
  const int32_t fatigue = senshu_koukou_table[5].fatigue;
  // A place no race can give; any write by the race would replace it.
  senshu_koukou_table[5].meet_place = -7;
  qvtest::answer_with_a_key("data/meisei/zentai1500.txtの読み込みに失敗");
  koukou_1500m_race();
  EXPECT_EQ(game_mode, MODE_RUNNING);  // skipped: the season goes on
  EXPECT_EQ(event_computed, 0);
  EXPECT_EQ(senshu_koukou_table[5].fatigue, fatigue);
  EXPECT_EQ(senshu_koukou_table[5].meet_place, -7);
  EXPECT_TRUE(kit_headless::saw_text("data/meisei/zentai1500.txtの読み込みに失敗"));
}

// The national order sorts every runner of the country: the ids by key in the
// order a stable sort by `<` gives them (ties keep ascending id, -0.0 ties 0.0),
// with the keys alongside, for fields of every size and keys of every sign.
TEST(KoukouTrackOrder, RankIdsIsTheStableOrderOfTheKeys) {
  const double inf = std::numeric_limits<double>::infinity();
  struct order_case {
    const char* what;
    int n;
    bool with_nan;
  };
  const order_case cases[] = {
      {"a small field", 37, false},
      {"every runner of the country", SENSHU_KOUKOU_COUNT, false},
      {"every runner, a key not a number", SENSHU_KOUKOU_COUNT, true},
      {"just past the small fields", 4096, false},
  };
  uint32_t x = 12345;
  // A fixed seed makes every run draw the same keys.
  auto next = [&x] { return x = x * 1103515245u + 12345u; };
  for (const order_case& c : cases) {
    std::vector<double> keys(c.n);
    for (int i = 0; i < c.n; ++i) {
      // Dropping the low 8 bits discards the bits with the shortest periods, which a power-of-two
      // linear congruential generator has.
      const uint32_t r = next() >> 8;
      switch (r % 8) {
        case 0: keys[i] = NO_RACE_TIME_F; break;                      // the many non-entrants
        case 1: keys[i] = (r & 256) ? -0.0 : 0.0; break;              // zeros of both signs tie
        case 2: keys[i] = -static_cast<double>(r % 1000) / 7.0; break;
        case 3: keys[i] = (r & 256) ? inf : -inf; break;
        case 4: keys[i] = 1e-310 * (r % 5); break;                    // subnormals
        default: keys[i] = 800.0 + (r % 50000) / 64.0; break;         // times, with repeats
      }
    }
    // One NaN in the middle; the expected order still comes from std::stable_sort with the same
    // `<`.
    if (c.with_nan) keys[c.n / 2] = std::nan("");
    std::vector<int32_t> want(c.n);
    std::iota(want.begin(), want.end(), 0);
    // Sorting ids by key with a stable sort keeps equal keys in ascending id, and -0.0 < 0.0 is
    // false, so the two zeros tie.
    std::stable_sort(want.begin(), want.end(), [&keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    std::vector<int32_t> ids(c.n, -1);
    std::vector<double> sorted(c.n);
    relay_rank_ids(c.n, keys.data(), ids.data(), sorted.data());
    EXPECT_EQ(ids, want) << c.what;
    bool keys_follow = true;
    for (int i = 0; i < c.n && keys_follow; ++i)
      keys_follow = std::memcmp(&sorted[i], &keys[want[i]], sizeof(double)) == 0;
    EXPECT_TRUE(keys_follow) << c.what << ": the keys, bit for bit, in the same order";
  }
}

}  // namespace
