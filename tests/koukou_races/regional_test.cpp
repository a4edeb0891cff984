// The regional meets after a day of prefectural qualifiers, on the holiday: the
// fields counted from the qualifiers, the regional entry, the representatives,
// the history files and the chronicles of the schools that did not qualify.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "golden.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_track.h"
#include "koukou_test_util.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

// Short aliases for the prefectural-qualifier and regional relay descriptors; their krelay field
// selects a runner's entry slot and a school's place history for that relay.
const koukou_relay_desc& Y = koukou_relay_yosenkoukou;
const koukou_relay_desc& T = koukou_relay_tikutaikai;

// Goes from a school to its prefecture and on to that prefecture's tiku_id, so changing a
// prefecture's tiku_id (as the last test does) moves all of its schools to another region.
int region_of(int school) { return todoufuken_table[koukou_table[school].todoufuken_id].tiku_id; }

class KoukouRaceRegional : public ::testing::Test {
 protected:
  // Seeds with 12 before the qualifier entry, so the qualifiers and every later race give the same
  // results on each run; every prefecture's qualifier is raced before any test begins.
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<koukou_game_dir>();
    build_koukou_world(12);
    vacation_active = 1;
    rand_seed(12);
    yosenkoukou_entry();
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
    // Moves the calendar to month 11 and closes the entry screen, so the tests can call the
    // regional entry directly.
    game_month = 11;
    entry_screen_open = 0;
    // Records which schools the qualifiers alone sent to the national meet, before any test
    // changes in_ekidenkoukou; the tests use it to find schools not yet qualified.
    for (int s = 0; s < KOUKOU_COUNT; ++s) before_[s] = koukou_table[s].in_ekidenkoukou;
  }
  // Tears down in the reverse order of SetUp: the game directory first, then the kit.
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
  }
  std::unique_ptr<koukou_game_dir> dir_;
  // Copy of in_ekidenkoukou taken at the end of SetUp, one entry per school.
  int32_t before_[KOUKOU_COUNT];
};

TEST_F(KoukouRaceRegional, RepresentativesJoinThePrefecturalWinners) {
  // the regional team of a prefectural winner: its other runners, the fastest of them
  tikutaikai_entry();
  // Checks only the first five qualified schools in table order; the ASSERT after the loop fails
  // if fewer than five exist.
  int winners_checked = 0;
  for (int s = 0; s < KOUKOU_COUNT && winners_checked < 5; ++s) {
    if (koukou_table[s].in_ekidenkoukou != 1) continue;
    int healthy_others = 0, reused = 0, entered = 0;
    // Each school owns fifteen runners, stored at indices s*15 to s*15+14 of senshu_koukou_table.
    for (int j = 0; j < 15; ++j) {
      senshu_koukou_rec& r = senshu_koukou_table[s * 15 + j];
      const bool ran = koukou_entry(r, Y.krelay) != NOT_RUN;
      // Counts the runners who did not run the qualifier and are not injured, the pool the
      // regional team can draw on without reusing qualifier runners.
      healthy_others += !ran && r.injured == 0;
      if (koukou_entry(r, T.krelay) == NOT_RUN) continue;
      ++entered;
      reused += ran;
    }
    // Every regional team enters seven runners; only when seven fresh healthy runners exist must
    // none of them come from the qualifier team.
    EXPECT_EQ(entered, 7);
    if (healthy_others >= 7) {
      EXPECT_EQ(reused, 0) << "school " << s;
    }
    ++winners_checked;
  }
  ASSERT_EQ(winners_checked, 5);

  // one region's field without anyone left to appoint: nobody is
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    if (region_of(s) == 3 && koukou_table[s].in_tikutaikai == 1) koukou_table[s].in_ekidenkoukou = 1;
  // Every region's race must finish computing; on failure the guard message says what stopped it.
  for (int t = 0; t < TIKU_COUNT; ++t) {
    tikutaikai_race(t);
    ASSERT_EQ(tikutaikai_computed[t], 1) << "region " << t << ": " << kit_headless::guard_message();
  }
  int national = 0;
  for (int t = 0; t < TIKU_COUNT; ++t) {
    int field = 0, reps = 0, prefectures = 0;
    // first_free_place starts at 1 << 30, so the first free school's real place always replaces
    // it.
    int first_free = -1, first_free_place = 1 << 30, rep = -1;
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) prefectures += todoufuken_table[p].tiku_id == t;
    for (int s = 0; s < KOUKOU_COUNT; ++s) {
      if (region_of(s) != t) continue;
      const koukou_rec& k = koukou_table[s];
      const int32_t place = k.race_place_history[T.krelay].place[0];
      if (k.in_tikutaikai == 1) {
        ++field;
        EXPECT_GE(place, 0);
        // In region 3 every field school was just flagged as qualified, so none counts as free
        // even though before_ predates that change.
        const bool was_free = t == 3 ? false : before_[s] == 0;
        if (was_free && place < first_free_place) first_free_place = place, first_free = s;
      } else {
        EXPECT_EQ(place, NOT_RUN);
        // every school outside the field has its chronicle entry all the same
        const std::string chron = qvtest::read_file(dir_->file("data/kako/nenpyou_koukou" + std::to_string(s) + ".dat"));
        // Chronicle files are made of 113-byte lines; the search starts two lines before the end,
        // so the phrase must appear in one of the last two lines.
        ASSERT_GE(chron.size(), 2u * 113);
        EXPECT_NE(chron.find("出場できず", chron.size() - 2 * 113), std::string::npos);
      }
      reps += k.tiku_representative;
      if (k.tiku_representative == 1) rep = s;
    }
    // The representative is compared with the best-placed free school only in regions that have
    // exactly one representative.
    if (reps == 1) {
      EXPECT_EQ(rep, first_free) << "the best-placed school not yet qualified, region " << t;
    }
    // Each prefecture sends six schools, so a region of three prefectures fields eighteen.
    EXPECT_EQ(field, 6 * prefectures) << "region " << t;
    // Region 3 has no free school left, so it gets no representative; every other region gets
    // exactly one.
    EXPECT_EQ(reps, t == 3 ? 0 : 1) << "region " << t;
    const std::string top = qvtest::read_file(dir_->file("data/kako/tikutaikai/last_kukantop10_tikugoto" + std::to_string(t) + ".dat"));
    EXPECT_EQ(static_cast<long long>(top.size()), KOUKOU_TOP10_SIZE);
    EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/tikutaikai/last" + std::to_string(t) + ".dat")), KOUKOU_LAST_DAT_SIZE);
    EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/tikutaikai/rekidaiyuushou_tikugoto" + std::to_string(t) + ".dat")), 25);
  }
  // Counts the schools that both reached the national meet and were appointed as regional
  // representatives; ten are expected.
  for (int s = 0; s < KOUKOU_COUNT; ++s) national += koukou_table[s].in_ekidenkoukou == 1 && koukou_table[s].tiku_representative == 1;
  EXPECT_EQ(national, 10);
  // the day's time-loss table: the last region's file holds every regional runner
  const std::string eik = qvtest::read_file(dir_->file("data/kako/tikutaikai/eikyou10.dat"));
  // 4805160 bytes is 26115 records of 184 bytes each, one record per runner index.
  ASSERT_EQ(eik.size(), 4805160u);
  int ran = 0;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    int32_t id;
    // memcpy reads the leading 32-bit id without assuming the record is aligned; a record whose id
    // equals its index marks a runner who ran.
    std::memcpy(&id, eik.data() + 184 * i, 4);
    ran += id == i;
  }
  // Six schools per prefecture, seven runners each, over every prefecture.
  EXPECT_EQ(ran, 6 * TODOUFUKEN_COUNT * 7);
}

TEST_F(KoukouRaceRegional, NationalMeetRacesTheQualifiersAndDrawsNewTargets) {
  tikutaikai_entry();
  for (int t = 0; t < TIKU_COUNT; ++t) tikutaikai_race(t);
  game_month = 12;
  entry_screen_open = 0;
  event_computed = 0;
  const koukou_relay_desc& N = koukou_relay_ekidenkoukou;
  // Static storage keeps these per-school arrays out of the test's stack frame.
  static int32_t fame_before[KOUKOU_COUNT];
  for (int s = 0; s < KOUKOU_COUNT; ++s) fame_before[s] = koukou_table[s].meisei;
  // A stage-3 best time of 1 can never be beaten, so that stage must set no new-record flag
  // (checked below).
  rekidai_koukou.koukou_stage_top10[0].time[2][0] = 1;  // nobody beats this stage record
  // the national meet's stage records of every region and prefecture (area entry 0) held by nobody
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p)
    for (int st = 0; st < MAX_STAGES; ++st) todoufuken_table[p].stage_records[0].time[st] = NO_BEST_TIME;
  // Clearing these records to NO_BEST_TIME means each stage winner must write his own time and
  // name into them.
  for (int t = 0; t < TIKU_COUNT; ++t)
    for (int st = 0; st < MAX_STAGES; ++st) tiku_table[t].stage_records[0].time[st] = NO_BEST_TIME;
  ekidenkoukou_entry();
  ekidenkoukou_race();
  ASSERT_EQ(event_computed, 1) << kit_headless::guard_message();
  // The national field is 58 schools, and the fame table read next has one entry per place.
  ASSERT_EQ(koukou_field_schools, 58);
  // places, targets, fame (+100 a stage win, no place bonus)
  static int32_t table[58];
  ASSERT_TRUE(read_number_table("data/meisei/ekidenkoukou.txt", table, 58));
  int placed = 0;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    const koukou_rec& k = koukou_table[s];
    const int32_t place = k.race_place_history[N.krelay].place[0];
    // Schools outside the national meet keep NOT_RUN as their place and get target place 7.
    if (k.in_ekidenkoukou != 1) {
      EXPECT_EQ(place, NOT_RUN);
      EXPECT_EQ(k.target_place, 7);
      continue;
    }
    ++placed;
    // 1st and 2nd aim at 1st; 3rd at 1st or 2nd; 7th at 2nd..6th; the rest at 8th
    const int32_t lo = place <= 2 ? 0 : place == 6 ? 1 : 7, hi = place <= 1 ? 0 : place == 2 ? 1 : place == 6 ? 5 : 7;
    if (place <= 2 || place >= 6) {
      EXPECT_GE(k.target_place, lo) << "place " << place + 1;
      EXPECT_LE(k.target_place, hi) << "place " << place + 1;
    }
    int stage_wins = 0;
    for (int j = 0; j < 15; ++j) {
      senshu_koukou_rec& r = senshu_koukou_table[s * 15 + j];
      // A stage win is a run whose place slot is 0, that is, first on the stage.
      stage_wins += koukou_entry(r, N.krelay) != NOT_RUN && *koukou_place_slot(r, N.krelay) == 0;
    }
    // Fame gain is the table value for the place plus 100 per stage win; for example, a winning
    // school with two stage wins must gain table[0]+200.
    EXPECT_EQ(k.meisei - fame_before[s] - 100 * stage_wins, table[place]) << "place " << place + 1;
  }
  EXPECT_EQ(placed, 58);
  // the all-time stage top tens stay sorted; the unbeaten record stands, with no flag
  for (int st = 0; st < 7; ++st)
    for (int q = 1; q < 10; ++q)
      EXPECT_LE(rekidai_koukou.koukou_stage_top10[0].time[st][q - 1], rekidai_koukou.koukou_stage_top10[0].time[st][q]);
  // The seeded stage-3 record survives and sets no flag, while stage 1 does set its flag.
  EXPECT_EQ(rekidai_koukou.koukou_stage_top10[0].time[2][0], 1);
  EXPECT_EQ(kukan_shin_flags[2], 0);
  EXPECT_EQ(kukan_shin_flags[0], 1);
  EXPECT_EQ(rekidai_koukou.koukou_course_record[0].year, game_year);
  // each stage's winner sets the stage record of his region and of his prefecture
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    senshu_koukou_rec& r = senshu_koukou_table[i];
    const int st = koukou_entry(r, N.krelay);
    // Only stage winners are checked, since both area records were cleared before the race.
    if (st == NOT_RUN || *koukou_place_slot(r, N.krelay) != 0) continue;
    const int32_t t = static_cast<int32_t>(*koukou_time_slot(r, N.krelay));
    const int pref = koukou_table[r.koukou_id].todoufuken_id;
    for (const area_rec* a : {&todoufuken_table[pref], &tiku_table[todoufuken_table[pref].tiku_id]}) {
      EXPECT_EQ(a->stage_records[0].time[st], t) << a->name << " stage " << st + 1;
      EXPECT_STREQ(a->stage_records[0].runner[st], r.name) << a->name << " stage " << st + 1;
    }
  }
  // files: the previous edition with 870 runner slots, the chronicle's 67 lines
  const std::string last = qvtest::read_file(dir_->file("data/kako/ekidenkoukou/last.dat"));
  // The file is read before race_tables_settle, then its final runner slot is compared with the
  // in-memory table after the settle.
  ASSERT_EQ(static_cast<long long>(last.size()), KOUKOU_LAST_DAT_SIZE);
  race_tables_settle();  // the day's end
  // The layout is a 48096-byte head, then 18720-byte runner slots; slot 869 is the last of 870.
  EXPECT_EQ(std::memcmp(last.data() + 48096 + 18720LL * 869, &race_senshu_koukou_table[869], 18720), 0);
  // The 18720 bytes after the 870th slot are all zero.
  EXPECT_EQ(last.compare(48096 + 18720LL * 870, 18720, std::string(18720, '\0')), 0);
  const std::string chron = qvtest::read_file(dir_->file("data/kako/nenpyou_ekiden_koukou.dat"));
  // 7571 bytes is 67 chronicle lines of 113 bytes.
  EXPECT_EQ(chron.size(), 7571u);
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/ekidenkoukou/last_gaiyou_zenkoku.dat")), KOUKOU_MEET_SUMMARY_SIZE);
  // every school's chronicle, qualified or not, and the coach career
  const std::string mine = qvtest::read_file(dir_->file("data/kako/nenpyou_koukou1000.dat"));
  // School 1000's chronicle holds at least three 113-byte lines.
  EXPECT_GE(mine.size(), 3u * 113);
}

TEST_F(KoukouRaceRegional, SpringMeetRacesTheHundredFiftyMostFamous) {
  const koukou_relay_desc& S = koukou_relay_ekidenima;
  game_month = 3;
  entry_screen_open = 0;
  event_computed = 0;
  // Sizes are taken before the race and later clamped at zero, so a negative size counts as an
  // empty file.
  const long long chron_before = qvtest::file_size(dir_->file("data/kako/nenpyou_ekiden_koukou.dat"));
  const long long mine_before = qvtest::file_size(dir_->file("data/kako/nenpyou_koukou0.dat"));
  ekidenima_entry();
  ekidenima_race();
  ASSERT_EQ(event_computed, 1) << kit_headless::guard_message();
  ASSERT_EQ(koukou_field_schools, 150);
  // The spring meet runs six stages.
  EXPECT_EQ(race_stage_count, 6);
  int field = 0;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    const koukou_rec& k = koukou_table[s];
    // Entry depends only on national fame rank: ranks 0 to 149 enter and every other school stays
    // out.
    EXPECT_EQ(k.in_ekidenima, k.meisei_rank_national < 150 ? 1 : 0);
    field += k.in_ekidenima;
    EXPECT_EQ(k.race_place_history[S.krelay].place[0] == NOT_RUN, k.in_ekidenima == 0) << s;
  }
  EXPECT_EQ(field, 150);
  // first- and second-years only: every school has ten of them
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i)
    if (senshu_koukou_table[i].grade == 3) {
      // No third-year runner gets a spring-meet entry.
      ASSERT_EQ(koukou_entry(senshu_koukou_table[i], S.krelay), NOT_RUN) << i;
    }
  // The meet adds 3164 bytes, which is 28 lines of 113, to the national chronicle.
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/nenpyou_ekiden_koukou.dat")) - std::max(0LL, chron_before), 3164);
  const long long block = qvtest::file_size(dir_->file("data/kako/nenpyou_koukou0.dat")) - std::max(0LL, mine_before);
  // School 0's chronicle grows by 9 lines (1017 bytes) if it raced, otherwise by 3 (339 bytes).
  EXPECT_EQ(block, koukou_table[0].in_ekidenima == 1 ? 9 * 113 : 3 * 113);
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/ekidenima/last.dat")), KOUKOU_LAST_DAT_SIZE);
  // The spring meet's course record sits at index 1.
  EXPECT_EQ(rekidai_koukou.koukou_course_record[1].year, game_year);
}

TEST_F(KoukouRaceRegional, RepresentativeIsTheBestPlacedSchoolNotYetQualified) {
  // region 0 of one prefecture: six schools, stage top ten places 7 to 10 empty
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p)
    if (p != 0 && todoufuken_table[p].tiku_id == 0) todoufuken_table[p].tiku_id = 1;
  // The regional entry runs after the remap, so region 0 holds only prefecture 0 and its six
  // schools.
  tikutaikai_entry();
  // region 2: every school but two already qualified; the better placed of the two goes
  std::vector<int> free2;
  // Keeps the first two not-yet-qualified field schools of region 2 free and flags every other
  // field school there as qualified.
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    if (region_of(s) == 2 && koukou_table[s].in_tikutaikai == 1) {
      if (free2.size() < 2 && koukou_table[s].in_ekidenkoukou == 0)
        free2.push_back(s);
      else
        koukou_table[s].in_ekidenkoukou = 1;
    }
  ASSERT_EQ(free2.size(), 2u);
  for (int t = 0; t < TIKU_COUNT; ++t) tikutaikai_race(t);
  int field0 = 0, rep0 = -1, best0 = -1;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    if (region_of(s) != 0 || koukou_table[s].in_tikutaikai != 1) continue;
    ++field0;
    if (koukou_table[s].tiku_representative == 1) rep0 = s;
    const int32_t place = koukou_table[s].race_place_history[koukou_relay_tikutaikai.krelay].place[0];
    // best0 is the best-placed school that the qualifiers had not sent on, found with the before_
    // snapshot.
    if (before_[s] == 0 && (best0 < 0 || place < koukou_table[best0].race_place_history[koukou_relay_tikutaikai.krelay].place[0]))
      best0 = s;
  }
  EXPECT_EQ(field0, 6);
  // The representative must be that school even when the prefectural winner placed higher.
  EXPECT_EQ(rep0, best0) << "the prefectural winner is passed over";
  const auto place_of = [](int s) { return koukou_table[s].race_place_history[koukou_relay_tikutaikai.krelay].place[0]; };
  const int want2 = place_of(free2[0]) < place_of(free2[1]) ? free2[0] : free2[1];
  EXPECT_EQ(koukou_table[want2].tiku_representative, 1);
  // free2[0] + free2[1] - want2 is whichever of the two free schools was not chosen.
  EXPECT_EQ(koukou_table[free2[0] + free2[1] - want2].tiku_representative, 0);
  const std::string top = qvtest::read_file(dir_->file("data/kako/tikutaikai/last_kukantop10_tikugoto0.dat"));
  ASSERT_EQ(static_cast<long long>(top.size()), KOUKOU_TOP10_SIZE);
  for (int st = 0; st < 7; ++st)
    for (int q = 0; q < 10; ++q) EXPECT_EQ(top[4 + 13 * (st * 10 + q)] != '\0', q < 6) << st << " " << q;
}

// ---- golden results ------------------------------------------------------------------

std::string relay_text(const koukou_relay_desc& d, int region) {
  // Builds one line per school, then one per runner, for every entrant of relay d; region -1 keeps
  // all regions.
  std::string o;
  char buf[200];
  for (int i = 0; i < KOUKOU_COUNT; ++i) {
    const koukou_rec& t = koukou_table[i];
    if (t.race_place_history[d.krelay].place[0] == NOT_RUN || (region >= 0 && region_of(i) != region)) continue;
    // Places are printed 1-based, and %.17g prints a double with enough digits to round-trip, so
    // any change in a time shows up in the golden compare.
    std::snprintf(buf, sizeof buf, "school %d place %d total %.17g\n", i, t.race_place_history[d.krelay].place[0] + 1,
                  t.race_place_history[d.krelay].total[0]);
    o += buf;
  }
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    senshu_koukou_rec& s = senshu_koukou_table[i];
    const int32_t e = koukou_entry(s, d.krelay);
    // Runners are filtered by the region of their own school.
    if (e == NOT_RUN || (region >= 0 && region_of(s.koukou_id) != region)) continue;
    std::snprintf(buf, sizeof buf, "runner %d stage %d place %d time %.17g\n", i, e + 1, *koukou_place_slot(s, d.krelay) + 1,
                  *koukou_time_slot(s, d.krelay));
    o += buf;
  }
  return o;
}

// Golden files live in the QV_FIXTURES directory as golden_<name>.txt.
std::string golden(const std::string& name) { return std::string(QV_FIXTURES) + "/golden_" + name + ".txt"; }

// Runs the season in order from one seed: regionals, national meet, the next year's spring meet,
// then the summer 5000 m. Each step depends on the state the one before left, so the goldens hold
// only for this order.
TEST_F(KoukouRaceRegional, SeededMeetsGiveTheCommittedResults) {
  tikutaikai_entry();
  for (int t = 0; t < TIKU_COUNT; ++t) tikutaikai_race(t);
  qvtest::expect_golden(golden("tikutaikai0"), relay_text(koukou_relay_tikutaikai, 0));
  qvtest::expect_golden(golden("tikutaikai1"), relay_text(koukou_relay_tikutaikai, 1));
  game_month = 12;
  entry_screen_open = 0;
  event_computed = 0;
  ekidenkoukou_entry();
  ekidenkoukou_race();
  qvtest::expect_golden(golden("ekidenkoukou"), relay_text(koukou_relay_ekidenkoukou, -1));
  // The spring meet and the 5000 m belong to the following year, so the year is advanced first.
  game_year += 1;
  game_month = 3;
  game_day = 15;
  entry_screen_open = 0;
  event_computed = 0;
  ekidenima_entry();
  ekidenima_race();
  qvtest::expect_golden(golden("ekidenima"), relay_text(koukou_relay_ekidenima, -1));
  game_month = 8;
  game_day = 5;
  entry_screen_open = 0;
  event_computed = 0;
  koukou_5000m_entry();
  koukou_5000m_race();
  ASSERT_EQ(event_computed, 1);
  std::string track;
  char buf[120];
  // Only the first 100 of the 5000 m's sorted runner ids are written to the golden text.
  for (int p = 0; p < 100; ++p) {
    const senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[p]];
    std::snprintf(buf, sizeof buf, "place %d runner %d time %.17g\n", p + 1, koukou_sort_ids[p], r.meet_time);
    track += buf;
  }
  qvtest::expect_golden(golden("zentai5000"), track);
}

}  // namespace
