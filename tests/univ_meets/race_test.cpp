// Whole meet routines on holiday: the golden results of a season of meets,
// the qualifier's previous-edition file, the chronicles and the runner logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "golden.h"
#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "meet_test_util.h"
#include "world/world.h"

namespace {

// Starts and stops the relay kit around each test, and clears vacation_active afterwards so the
// flag set by run does not carry over into the next test.
class MeetFiles : public ::testing::Test {
 protected:
  void SetUp() override { relay_kit_start(); }
  void TearDown() override {
    relay_kit_stop();
    vacation_active = 0;
  }
  // The entry and race routines of the meet on `month`/`day`, unattended.
  void run(const univ_meet_desc& m, int month, int day) {
    game_month = month;
    game_day = day;
    vacation_active = 1;
    entry_screen_open = 0;
    // event_computed is cleared first, so the assertion below shows that this race computed the
    // event and that the value was not left over from an earlier one.
    event_computed = 0;
    univ_meet_entry(m);
    univ_meet_race(m);
    // An ASSERT inside this void helper returns only from run, and the calling test goes on after
    // a fatal failure here.
    ASSERT_EQ(event_computed, 1);
    ASSERT_NE(game_mode, MODE_QUIT);
  }
  std::string file(const char* relative) const { return dir.file(relative); }
  relay_game_dir dir;
};

// Copies sizeof(T) bytes from any offset, so unaligned fields of a file image can be read. The
// caller must keep offset + sizeof(T) within bytes.
template <class T>
T at(const std::vector<char>& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// ---- golden results -------------------------------------------------------------------

class MeetGolden : public MeetFiles {};

// Stops at the first runner in univ_sort_ids who did not enter, so it relies on the sort putting
// entrants first. League meets (m.flag set) print meet_time and the league result. The qualifier
// prints its time and -1.
void first_eight(std::ostringstream& o, const univ_meet_desc& m) {
  char buf[200];
  for (int k = 0; k < 8; ++k) {
    const int id = univ_sort_ids[k];
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (!meet_entered(m, r)) break;
    // grade is 1-based in the history arrays, so a grade 1 runner reads time[0].
    const double t = m.flag ? r.meet_time : r.race_history[URACE_YOSEN11].time[r.grade - 1];
    // %.17g prints enough digits to round-trip a double, so a change in the last bit of a time
    // shows up in the golden text.
    std::snprintf(buf, sizeof buf, "  %d runner %d univ %d time %.17g league %d\n", k + 1, id, r.univ_id, t,
                  m.flag ? taikousen_result_of(r, m.track) : -1);
    o << buf;
  }
}

TEST_F(MeetGolden, ASeasonOfMeetsGivesTheCommittedResults) {
  build_meet_world(42, 5, 5);
  // Every third runner gets the training target that the league-day test uses to keep runners out,
  // so the fields here are partial.
  for (int i = 0; i < SENSHU_UNIV_COUNT; i += 3) senshu_univ_table[i].training_target = 1650;
  rand_seed(42);
  // Ten meet days in calendar order. The qualifier runs once, on 6/15, and the track meets recur
  // across the summer.
  struct day {
    const univ_meet_desc* m;
    int month, day;
  } days[] = {{&meet_5000, 5, 5},  {&meet_10000, 5, 15}, {&meet_half, 5, 25}, {&meet_yosen11, 6, 15},
              {&meet_5000, 7, 5},  {&meet_10000, 7, 15}, {&meet_half, 7, 25}, {&meet_half, 8, 15},
              {&meet_10000, 8, 25}, {&meet_5000, 9, 5}};
  std::ostringstream o;
  char buf[200];
  for (const day& d : days) {
    // Integer halving, so a fatigue of 15 becomes 7 before the next meet.
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) senshu_univ_table[i].fatigue /= 2;  // the turns between
    run(*d.m, d.month, d.day);
    int n = 0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) n += meet_entered(*d.m, senshu_univ_table[i]);
    std::snprintf(buf, sizeof buf, "%s %d/%d entrants %d\n", d.m->titles[MEET_DAY_OTHER], d.month, d.day, n);
    o << buf;
    first_eight(o, *d.m);
    // The league table is printed once, after the May half marathon, the third league meet in the
    // list.
    if (d.m == &meet_half && d.month == 5) {
      for (int u = 0; u < UNIV_COUNT; ++u) {
        std::snprintf(buf, sizeof buf, "  univ %d division %d place %d points %d new %d fame %d wins %d best %d\n", u,
                      game_flags[GF_TAIKOUSEN_LAST_DIVISION + u], game_flags[GF_TAIKOUSEN_LAST_PLACE + u],
                      game_flags[GF_TAIKOUSEN_LAST_POINTS + u], game_flags[GF_TAIKOUSEN_DIVISION + u],
                      univ_table[u].meisei, game_flags[GF_TAIKOUSEN_WINS + u], game_flags[GF_TAIKOUSEN_BEST + u]);
        o << buf;
      }
    }
    // After the qualifier, universities are listed in finishing order with their place, total and
    // ekiden entry flag.
    if (d.m == &meet_yosen11) {
      for (int k = 0; k < UNIV_COUNT; ++k) {
        const int u = univ_finish_order[k];
        const univ_rec& t = univ_table[u];
        std::snprintf(buf, sizeof buf, "  %d univ %d place %d total %.17g in_ekiden11 %d\n", k + 1, u,
                      t.race_place_history[URACE_YOSEN11].place[0], t.race_place_history[URACE_YOSEN11].total[0],
                      t.in_ekiden11);
        o << buf;
      }
    }
  }
  // Any change to the draws, the ordering or the formatting changes this text and fails the
  // comparison with the committed file.
  qvtest::expect_golden(std::string(QV_FIXTURES) + "/univ_meets/golden_meets.txt", o.str());
}

// ---- the qualifier ------------------------------------------------------------------------

TEST_F(MeetFiles, QualifierRanksTeamsQualifiesSevenAndWritesItsFiles) {
  build_meet_world(7, 6, 15);
  // Runners are stored 40 per university, so university 3 owns runners 120..159.
  player_univ = 3;
  // University 0 is seeded here, and its chronicle below must show the exemption line.
  univ_table[0].seed_ekiden11 = 1;
  chronology_all_runners = 1;
  // records nobody holds yet, so that the race's record steps must set them
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) senshu_univ_table[i].latest_10000 = -1;
  // The all-time top ten, the freshman record and university 3's records are emptied, so after the
  // race each must equal the fastest matching truncated time.
  rekidai_univ_top10_entry& top = rekidai_univ_top10[UTRACK_10000];
  for (int j = 0; j < 10; ++j) top.time[j] = NO_BEST_TIME;
  rekidai_univ_freshman[UTRACK_10000].time = NO_BEST_TIME;
  univ_table[3].team_records[UTRACK_10000].time = NO_BEST_TIME;
  univ_table[3].freshman_records[UTRACK_10000].time = NO_BEST_TIME;
  rand_seed(7);
  run(meet_yosen11, 6, 15);

  // the record steps of the 10000 m: latest and best times, all-time, freshman and university records
  int32_t fastest = NO_BEST_TIME, fastest_first = NO_BEST_TIME, own = NO_BEST_TIME, own_first = NO_BEST_TIME;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (!meet_entered(meet_yosen11, r)) continue;
    // Records hold times as trunc_i32 of the double race time, so the comparisons use the same
    // truncation.
    const int32_t s = trunc_i32(r.race_history[URACE_YOSEN11].time[r.grade - 1]);
    EXPECT_EQ(r.latest_10000, s) << i;
    // best may be lower than this race because of an earlier faster run, while latest must be
    // exactly this race.
    EXPECT_LE(r.best_10000, s) << i;
    EXPECT_EQ(r.record_dates[4][1], 6) << i;
    fastest = std::min(fastest, s);
    // grade 1 marks a freshman.
    if (r.grade == 1) fastest_first = std::min(fastest_first, s);
    if (r.univ_id == 3) own = std::min(own, s);
    if (r.univ_id == 3 && r.grade == 1) own_first = std::min(own_first, s);
  }
  EXPECT_LT(fastest, NO_BEST_TIME);
  EXPECT_EQ(top.time[0], fastest);
  EXPECT_EQ(rekidai_univ_freshman[UTRACK_10000].time, fastest_first);
  EXPECT_EQ(univ_table[3].team_records[UTRACK_10000].time, own);
  EXPECT_EQ(univ_table[3].freshman_records[UTRACK_10000].time, own_first);

  int qualified = 0, seeds = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = univ_table[u];
    qualified += t.in_ekiden11;
    seeds += t.seed_ekiden11;
    const int32_t place = t.race_place_history[URACE_YOSEN11].place[0];
    // A seeded university skips the qualifier. Its place stays NOT_RUN and its total stays
    // NO_RACE_TIME_F, yet it is in the ekiden.
    if (t.seed_ekiden11 == 1) {
      EXPECT_EQ(place, NOT_RUN);
      EXPECT_EQ(t.race_place_history[URACE_YOSEN11].total[0], NO_RACE_TIME_F);
      EXPECT_EQ(t.in_ekiden11, 1);
      continue;
    }
    // Places are 0-based, so places 0..6 are the seven qualifiers.
    EXPECT_EQ(t.in_ekiden11, place < 7 ? 1 : 0) << u;
    // the total is the sum of its eight runners' times
    double sum = 0;
    int n = 0;
    for (int i = u * 40; i < u * 40 + 40; ++i) {
      const senshu_univ_rec& r = senshu_univ_table[i];
      if (!meet_entered(meet_yosen11, r)) continue;
      sum += r.race_history[URACE_YOSEN11].time[r.grade - 1];
      ++n;
    }
    EXPECT_EQ(n, 8);
    EXPECT_DOUBLE_EQ(t.race_place_history[URACE_YOSEN11].total[0], sum);
  }
  EXPECT_EQ(seeds, 8);
  // The total is the seven qualifiers plus every seeded university.
  EXPECT_EQ(qualified, 7 + seeds);
  // places follow the totals
  for (int k = 0; k + 1 < 32; ++k)
    EXPECT_LE(univ_table[univ_finish_order[k]].race_total, univ_table[univ_finish_order[k + 1]].race_total);

  // last.dat: the 256 compact slots, the entrants in id order before the fatigue, zeros after them
  const std::vector<char> last = read_file(file("data/kako/yosen11/last.dat"));
  // The file size follows the entrant count. The 256 entrants here give this size, while 320
  // entrants in the next test give a larger file.
  ASSERT_EQ(last.size(), 16110836u);
  int slot = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (!meet_entered(meet_yosen11, r)) continue;
    // Slots start at byte 48096 and are packed at sizeof(senshu_univ_rec) each, in runner id order
    // with non-entrants skipped. offsetof then picks a field inside the slot.
    const size_t off = 48096 + size_t(slot++) * sizeof(senshu_univ_rec);
    EXPECT_EQ(at<int32_t>(last, off + offsetof(senshu_univ_rec, tsuusan_id)), r.tsuusan_id);
    // The file keeps the fatigue from before the race adds it, so the live value is 20 higher than
    // the stored one.
    EXPECT_EQ(at<int32_t>(last, off + offsetof(senshu_univ_rec, fatigue)), r.fatigue - 20);
  }
  // The entered runners must fill exactly the 256 slots.
  EXPECT_EQ(slot, 256);

  // runner log: four lines
  const int runner = [] {
    for (int i = 120; i < 160; ++i)
      if (meet_entered(meet_yosen11, senshu_univ_table[i])) return i;
    return -1;
  }();
  ASSERT_GE(runner, 0);
  char path[64];
  std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", runner);
  const std::string log = chronicle_text(file(path));
  const senshu_univ_rec& r = senshu_univ_table[runner];
  const int32_t s = trunc_i32(r.race_history[URACE_YOSEN11].time[r.grade - 1]);
  char line[200];
  // Places are stored 0-based and printed +1. s / 60 and s % 60 split the seconds, so 1805 s
  // prints as " 30分05秒" because of the width 3 field.
  std::snprintf(line, sizeof line, "-1|11月駅伝予選 %d位 %3d分%02d秒 (%s %s) チームは%d位\n",
                r.race_history[URACE_YOSEN11].place[r.grade - 1] + 1, s / 60, s % 60,
                weather_names[weather_class], wind_names[wind_class],
                univ_table[3].race_place_history[URACE_YOSEN11].place[0] + 1);
  std::string stars;
  for (int i = 0; i < 43; ++i) stars += "★";
  // Four records: a frame line, the result line, another frame line, and a closing record tagged
  // -2 with empty text.
  EXPECT_EQ(log, "-1|" + stars + "\n" + line + "-1|" + stars + "\n-2|\n");

  // the ekiden chronicle: heading, 32 places, closing line
  const std::string ek = chronicle_text(file("data/kako/nenpyou_ekiden.dat"));
  // rfind with position 0 returns 0 only when the text starts with the year heading.
  EXPECT_EQ(ek.rfind(std::to_string(game_year) + "|大学 11月駅伝予選  (", 0), 0u) << ek;
  EXPECT_NE(ek.find("-1|総合 1位 "), std::string::npos);
  EXPECT_NE(ek.find("-1|総合32位 "), std::string::npos);
  // There are only 32 universities, so no 33rd place may appear.
  EXPECT_EQ(ek.find("総合33位"), std::string::npos);
  // a seeded university's chronicle
  const std::string seeded = chronicle_text(file("data/kako/nenpyou_univ0.dat"));
  EXPECT_NE(seeded.find("-1|" + std::string(univ_table[0].name) + "大学はシードなので予選免除\n"), std::string::npos);
  // a university's chronicle block lists its runners by their places, whatever another page
  // has left in the shared sort scratch since the ranking
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) univ_sort_ids[k] = SENSHU_UNIV_COUNT - 1 - k;
  std::vector<nenpyou_line> block;
  // Block layout: two heading records, eight runner records, then one closing record.
  qualifier_univ_block(URACE_YOSEN11, "heading", 3, block);
  std::vector<std::pair<int32_t, int>> by_place;
  for (int i = 120; i < 160; ++i) {
    const senshu_univ_rec& ru = senshu_univ_table[i];
    if (meet_entered(meet_yosen11, ru)) by_place.push_back({ru.race_history[URACE_YOSEN11].place[ru.grade - 1], i});
  }
  // The pairs sort by place first, which gives the order the block must follow.
  std::sort(by_place.begin(), by_place.end());
  ASSERT_EQ(by_place.size(), 8u);
  ASSERT_EQ(block.size(), 2u + 8u + 1u);
  for (size_t j = 0; j < by_place.size(); ++j) {
    const senshu_univ_rec& ru = senshu_univ_table[by_place[j].second];
    const int32_t t = trunc_i32(ru.race_history[URACE_YOSEN11].time[ru.grade - 1]);
    std::snprintf(line, sizeof line, "%d位 %s(%d) %d分%02d秒", by_place[j].first + 1, ru.name, ru.grade, t / 60, t % 60);
    EXPECT_STREQ(block[2 + j].text, line) << j;
  }
  // the result page: the universities with the seven qualifiers marked, then the player's eight
  game_flags[GF_RESULT_PAGE2] = 0;
  yosen11_result_draw();
  const kit_headless::Frame& ranking = kit_headless::frames().back();
  int marked = 0;
  // One marker text per qualifier, so seven must appear on the ranking page.
  for (const auto& tx : ranking.texts) marked += tx.text == "通過";
  EXPECT_EQ(marked, 7);
  EXPECT_TRUE(ranking.has("11月駅伝予選結果表示（上位7校通過）"));
  const kit_headless::Text* winner = ranking.find(univ_table[univ_finish_order[0]].name);
  ASSERT_NE(winner, nullptr);
  // The winning university is drawn on the top row, at y 80.
  EXPECT_EQ(winner->y, 80);
  game_flags[GF_RESULT_PAGE2] = 1;
  yosen11_result_draw();
  int rows = 0;
  // Rows are counted as texts at x 0 from y 80 down, and the second page must hold the player's
  // eight runners.
  for (const auto& tx : kit_headless::frames().back().texts) rows += tx.x == 0 && tx.y >= 80;
  EXPECT_EQ(rows, 8);
  game_flags[GF_RESULT_PAGE2] = 0;

  // the player's coach career lists his eight runners after his place
  const std::string career = chronicle_text(file("data/kantokukeireki.dat"));
  int runner_lines = 0;
  // Counts the "-1|" records after the first line: the place line plus eight runner lines gives 9.
  for (size_t at_ = career.find("\n-1|"); at_ != std::string::npos; at_ = career.find("\n-1|", at_ + 1)) ++runner_lines;
  EXPECT_EQ(runner_lines, 9);
}

TEST_F(MeetFiles, QualifierWithoutSeedsWritesTheFullFormWhichLoads) {
  build_meet_world(8, 6, 15);
  // With every seed cleared, every team runs the qualifier, so 320 runners enter and only seven
  // universities reach the ekiden.
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].seed_ekiden11 = 0;
  rand_seed(8);
  run(meet_yosen11, 6, 15);
  int entrants = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) entrants += meet_entered(meet_yosen11, senshu_univ_table[i]);
  EXPECT_EQ(entrants, 320);
  EXPECT_EQ(qvtest::file_size(file("data/kako/yosen11/last.dat")), 88439540);
  int qualified = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) qualified += univ_table[u].in_ekiden11;
  EXPECT_EQ(qualified, 7);
  game_mode = MODE_RUNNING;
  last_race_year = 0;
  // Reading the file back must keep game_mode at MODE_RUNNING and set last_race_year to the
  // current year. A late table entry, runner 1599, must match its live id.
  load_last_race_univ(111);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(last_race_year, game_year);
  EXPECT_EQ(last_senshu_univ_table[1599].tsuusan_id, senshu_univ_table[1599].tsuusan_id);
}

TEST_F(MeetFiles, QualifierRefusesATeamOfSevenAtTheStart) {
  build_meet_world(9, 6, 15);
  vacation_active = 1;
  entry_screen_open = 0;
  // Only the entry routine runs here, so a runner can be dropped before the race.
  univ_meet_entry(meet_yosen11);
  // Marks the first entered runner of university 1 (ids 40..79) as NOT_RUN, which leaves that team
  // with seven.
  for (int i = 40; i < 80; ++i)
    if (meet_entered(meet_yosen11, senshu_univ_table[i])) {
      senshu_univ_table[i].race_history[URACE_YOSEN11].stage_or_entry[senshu_univ_table[i].grade - 1] = NOT_RUN;
      break;
    }
  char msg[200];
  // The check fails and fills msg. The test keeps msg to confirm the race showed it.
  EXPECT_FALSE(yosen11_check_entries(msg, sizeof msg));
  qvtest::answer_with_a_key(msg);
  event_computed = 0;
  game_mode = MODE_RUNNING;
  // The race refuses to start: event_computed stays 0, the mode stays running, and neither the
  // previous-edition file nor the coach career file is created.
  univ_meet_race(meet_yosen11);
  EXPECT_EQ(game_mode, MODE_RUNNING);  // skipped: the season goes on
  EXPECT_EQ(event_computed, 0);
  EXPECT_TRUE(kit_headless::saw_text(msg));
  EXPECT_EQ(qvtest::file_size(file("data/kako/yosen11/last.dat")), -1);
  EXPECT_EQ(qvtest::file_size(file("data/kantokukeireki.dat")), -1);
  // Restores the mode so TearDown and later tests see a running game.
  game_mode = MODE_RUNNING;
}

// ---- a league day ------------------------------------------------------------------------------

TEST_F(MeetFiles, LeagueDayScoresDivisionsAndWritesTheChronicles) {
  build_meet_world(11, 5, 5);
  player_univ = 3;
  // the player's university runs nobody: "8位以内なし"
  for (int i = 120; i < 160; ++i) senshu_univ_table[i].training_target = 1650;
  chronology_all_runners = 0;
  // Stale points of 99 must be cleared by the meet, so university 3, which runs nobody, ends with
  // 0.
  for (int u = 0; u < UNIV_COUNT; ++u) game_flags[GF_TAIKOUSEN_POINTS + u] = 99;  // last season's: reset first
  rand_seed(11);
  const int32_t fame1 = univ_table[1].meisei;
  run(meet_5000, 5, 5);

  // each division's places 0.. in finishing order, points 8..1 to its first eight
  int points = 0;
  int seen[5] = {};
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    if (!meet_entered(meet_5000, r)) break;
    const int d = game_flags[GF_TAIKOUSEN_DIVISION + r.univ_id];
    // The result encodes division * 10000 + place within the division, so the third finisher of
    // division 2 gives 20002.
    EXPECT_EQ(taikousen_result_of(r, UTRACK_5000), d * 10000 + seen[d]);
    EXPECT_EQ(r.taikousen[UTRACK_5000].taikousen_time[r.grade - 1], r.meet_time);
    // University 1 is in division 2 (1 % 4 + 1). Each of its runners among that division's first
    // eight earns 8 minus its place, so places 0 and 3 give 8 + 5 = 13.
    if (r.univ_id == 1 && seen[1 % 4 + 1] < 8) points += 8 - seen[d];
    ++seen[d];
  }
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_POINTS + 1], points);
  // Fame rises by exactly the league points earned.
  EXPECT_EQ(univ_table[1].meisei, fame1 + points);
  EXPECT_EQ(game_flags[GF_TAIKOUSEN_POINTS + 3], 0);

  const std::string career = chronicle_text(file("data/kantokukeireki.dat"));
  char want[200];
  // The heading carries the player's division, 4 (3 % 4 + 1), followed by a single no-runner line
  // and the closing record.
  std::snprintf(want, sizeof want, "%d|大学 対校戦4部5000m  (%s %s)\n-1|%s大学は8位以内なし\n-2|\n", game_year,
                weather_names[weather_class], wind_names[wind_class],
                univ_table[3].name);
  EXPECT_EQ(career, want);
  const std::string inkare = chronicle_text(file("data/kako/nenpyou_inkare.dat"));
  int headings = 0, lines = 0;
  std::istringstream in(inkare);
  for (std::string l; std::getline(in, l);) {
    // Each division writes one year heading, and each writes eight runner lines: 4 headings and 32
    // lines in all.
    headings += l.rfind(std::to_string(game_year) + "|", 0) == 0;
    lines += l.rfind("-1|", 0) == 0;
  }
  EXPECT_EQ(headings, 4);
  EXPECT_EQ(lines, 32);
  // a division's first runner line
  const senshu_univ_rec* first = nullptr;
  // Takes the first runner of division 2 in finishing order, whose line must show place 1.
  for (int k = 0; k < SENSHU_UNIV_COUNT && !first; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    if (game_flags[GF_TAIKOUSEN_DIVISION + r.univ_id] == 2) first = &r;
  }
  ASSERT_NE(first, nullptr);
  std::snprintf(want, sizeof want, "-1|1位 %s大学 %s(%d) %d分%02d秒\n", univ_table[first->univ_id].name,
                first->name, first->grade, first->latest_5000 / 60, first->latest_5000 % 60);
  EXPECT_NE(inkare.find(want), std::string::npos);
}

TEST_F(MeetFiles, WithoutFourDivisionsOfTenTheMeetRunsWithoutTheLeague) {
  build_meet_world(12, 5, 15);
  // With university 0 out of every division, the four divisions are incomplete, so no points are
  // scored and no league chronicle is written.
  game_flags[GF_TAIKOUSEN_DIVISION + 0] = 0;
  rand_seed(12);
  run(meet_10000, 5, 15);
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(game_flags[GF_TAIKOUSEN_POINTS + u], 0);
  EXPECT_EQ(qvtest::file_size(file("data/kako/nenpyou_inkare.dat")), -1);
  int entrants = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) entrants += meet_entered(meet_10000, senshu_univ_table[i]);
  EXPECT_GT(entrants, 8);
  // the result page without the league: the first eight, one row each 40 px down from y 80
  game_flags[GF_RESULT_PAGE2] = 0;
  univ_10000m_result_draw();
  const kit_headless::Frame& page = kit_headless::frames().back();
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    // meet_place is 0-based, so places 0..7 are the eight rows shown.
    if (!meet_entered(meet_10000, r) || r.meet_place > 7) continue;
    char name[64];
    std::snprintf(name, sizeof name, "%s(%d) %s", r.name, r.grade, univ_table[r.univ_id].name);
    const kit_headless::Text* row = page.find(name);
    ASSERT_NE(row, nullptr) << r.meet_place;
    EXPECT_EQ(row->x, 100);
    // Rows are 40 px apart from y 80, so place 3 is drawn at y 200.
    EXPECT_EQ(row->y, 80 + 40 * r.meet_place) << r.meet_place;
  }
}

TEST_F(MeetFiles, OpenMeetRunnerLogHasFourLinesAndFatigueSteps) {
  build_meet_world(13, 7, 5);
  player_univ = 3;
  rand_seed(13);
  const int runner = [] {
    // Picks one of the player's runners with a nonzero grade, no injury and a fatigue of at most
    // 15.
    for (int i = 120; i < 160; ++i) {
      senshu_univ_rec& r = senshu_univ_table[i];
      if (r.grade != 0 && r.injured == 0 && r.fatigue <= 15) return i;
    }
    return -1;
  }();
  ASSERT_GE(runner, 0);
  const int32_t fatigue = senshu_univ_table[runner].fatigue;
  run(meet_5000, 7, 5);
  const senshu_univ_rec& r = senshu_univ_table[runner];
  ASSERT_EQ(r.entry_5000, 1);  // all three latest dates equal: ties enter
  // The meet adds 10 fatigue to each runner who raced.
  EXPECT_EQ(r.fatigue, fatigue + 10);
  char path[64];
  std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", runner);
  const std::vector<char> bytes = read_file(file(path));
  // Exactly four records are written, with no leftover bytes.
  ASSERT_EQ(bytes.size(), 4 * sizeof(nenpyou_line));
  const int32_t s = trunc_i32(r.meet_time);
  char line[200];
  std::snprintf(line, sizeof line, "-1|%s\n-1|5000m記録会 %d位 %3d分%02d秒 (%s %s)\n-1|%s\n-2|\n",
                std::string(47, '*').c_str(), r.meet_place + 1, s / 60, s % 60,
                weather_names[weather_class], wind_names[wind_class],
                std::string(47, '*').c_str());
  EXPECT_EQ(chronicle_text(file(path)), line);
  // Logs are written only for the player's runners, so university 0's runner 0 has no file.
  EXPECT_EQ(qvtest::file_size(file("data/tenki/n_s_univ0.dat")), -1);  // only the player's runners
}

TEST_F(MeetFiles, AChronicleThatCannotBeWrittenIsSkippedAndReportedOnce) {
  build_meet_world(14, 6, 15);
  // Directories created at the chronicle paths mean the files cannot be opened for writing.
  std::filesystem::create_directories(file("data/kako/nenpyou_ekiden.dat"));
  std::filesystem::create_directories(file("data/kako/nenpyou_univ5.dat"));
  kit_headless::reset();
  for (int i = 0; i < 400; ++i) kit_headless::key(DIK_SPACE);  // ends the message page
  rand_seed(14);
  run(meet_yosen11, 6, 15);
  int pages = 0;
  for (const auto& f : kit_headless::frames())
    for (const auto& t : f.texts)
      if (t.text.find("書き込みに失敗") != std::string::npos) {
        ++pages;
        // Exactly one failure message appears, and it names the ekiden chronicle.
        EXPECT_NE(t.text.find("nenpyou_ekiden.dat"), std::string::npos) << t.utf8();
      }
  EXPECT_EQ(pages, 1);
  // the other chronicles are written
  EXPECT_GT(qvtest::file_size(file("data/kako/nenpyou_univ6.dat")), 0);
  EXPECT_GT(qvtest::file_size(file("data/kantokukeireki.dat")), 0);
}

}  // namespace
