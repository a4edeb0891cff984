// Whole prefectural qualifiers through the entry and race routines on the
// holiday: the history files byte by byte, results, qualification and fame, the
// refused inputs, the readers, and the golden results of two prefectures.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_test_util.h"
#include "univ_ekiden/relay.h"
#include "world/race_files_kept.h"
#include "world/world.h"

namespace {

const koukou_relay_desc& D = koukou_relay_yosenkoukou;

template <class T>
T at(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

class KoukouRaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<koukou_game_dir>();
  }
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
  }
  std::string file(const std::string& rel) { return qvtest::read_file(dir_->file(rel)); }
  // The entry and the races of prefectures 0 and `p` of one day, on the holiday.
  void run_day(uint64_t seed, int p, bool build = true) {
    if (build) build_koukou_world(seed);
    vacation_active = 1;
    vacation_until_year = 9;
    vacation_until_month = 3;
    game_mode = MODE_RUNNING;
    rand_seed(static_cast<uint32_t>(seed));
    yosenkoukou_entry();
    ASSERT_EQ(entry_screen_open, 1);
    yosenkoukou_race(0);
    ASSERT_EQ(yosenkoukou_computed[0], 1) << kit_headless::guard_message();
    if (p != 0) yosenkoukou_race(p);
    ASSERT_EQ(yosenkoukou_computed[p], 1);
  }
  std::unique_ptr<koukou_game_dir> dir_;
};

TEST_F(KoukouRaceFiles, HistoryFilesAreByteExact) {
  build_koukou_world(3);
  static int32_t fame_before[KOUKOU_COUNT];
  for (int s = 0; s < KOUKOU_COUNT; ++s) fame_before[s] = koukou_table[s].meisei;
  static ekiden_totals_entry totals_before[KOUKOU_COUNT];
  for (int s = 0; s < KOUKOU_COUNT; ++s) totals_before[s] = koukou_table[s].ekiden_totals[D.krelay];
  run_day(3, SMALL_PREF, false);
  const int n = koukou_field_schools, N = koukou_field_runners;
  ASSERT_EQ(n, 15);
  ASSERT_EQ(N, 225);
  // the work copies are filled once the day ends, from its last snapshot;
  // the slots the first, larger field used are zeros again
  ASSERT_NE(race_tables_fill_due, nullptr);
  race_tables_settle();
  EXPECT_EQ(race_tables_fill_due, nullptr);
  {
    const std::string zeros(sizeof(senshu_koukou_rec) * (RACE_SENSHU_KOUKOU_SLOTS - N), '\0');
    EXPECT_EQ(std::memcmp(&race_senshu_koukou_table[N], zeros.data(), zeros.size()), 0);
  }

  // ---- the previous edition ----
  const std::string last = file("data/kako/yosenkoukou/last15.dat");
  ASSERT_EQ(static_cast<long long>(last.size()), KOUKOU_LAST_DAT_SIZE);
  EXPECT_EQ(at<int32_t>(last, 0), game_year);
  EXPECT_EQ(at<int32_t>(last, 4), 7);
  EXPECT_EQ(std::memcmp(last.data() + 8, course_elevation, sizeof course_elevation), 0);
  EXPECT_EQ(std::memcmp(last.data() + 48008, course_rows, sizeof course_rows), 0);
  EXPECT_EQ(at<int32_t>(last, 48088), weather_class);
  EXPECT_EQ(at<int32_t>(last, 48092), wind_class);
  for (int k = 0; k < N; ++k) {
    const senshu_koukou_rec& slot = race_senshu_koukou_table[k];
    ASSERT_EQ(std::memcmp(last.data() + 48096 + 18720LL * k, &slot, 18720), 0) << "runner slot " << k;
    const senshu_koukou_rec& now = senshu_koukou_table[race_runner_list[k]];
    // taken before the race's fatigue
    const int extra = koukou_entry(const_cast<senshu_koukou_rec&>(now), D.krelay) == NOT_RUN ? 0 : 15;
    ASSERT_EQ(slot.fatigue + extra, now.fatigue) << "runner slot " << k;
  }
  const std::string zeros_runner(18720, '\0');
  for (int k = N; k < RACE_SENSHU_KOUKOU_SLOTS; ++k)
    ASSERT_EQ(last.compare(48096 + 18720LL * k, 18720, zeros_runner), 0) << "blank runner slot " << k;
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(std::memcmp(last.data() + 50311296 + 55152LL * i, &race_koukou_table[i], 55152), 0) << "school slot " << i;
    // taken before the qualification flags and the fame
    EXPECT_EQ(race_koukou_table[i].in_ekidenkoukou, 0);
    const koukou_rec& now = koukou_table[race_school_list[i]];
    if (now.race_place_history[D.krelay].place[0] == 0) {
      EXPECT_LT(race_koukou_table[i].meisei, now.meisei);
    }
  }
  // The schools' totals: a win for the winner alone, an appearance and the
  // place for every school; each school's own stage records are its runners'
  // times, whatever their grade (the world starts with none).
  for (int i = 0; i < n; ++i) {
    const int id = race_school_list[i];
    const int place = koukou_table[id].race_place_history[D.krelay].place[0];
    const ekiden_totals_entry& e = koukou_table[id].ekiden_totals[D.krelay];
    const ekiden_totals_entry& b = totals_before[id];
    EXPECT_EQ(e.wins - b.wins, place == 0 ? 1 : 0) << "place " << place;
    EXPECT_EQ(e.appearances - b.appearances, 1) << "place " << place;
    EXPECT_EQ(e.best_place, std::min(b.best_place, place)) << "place " << place;
  }
  int lower_grades = 0;
  for (int k = 0; k < N; ++k) {
    senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[k]];
    const int s = koukou_entry(r, D.krelay);
    if (s == NOT_RUN) continue;
    const stage_records_entry& own = koukou_table[r.koukou_id].stage_records[D.krelay];
    EXPECT_EQ(own.time[s], static_cast<int32_t>(*koukou_time_slot(r, D.krelay))) << "runner slot " << k;
    EXPECT_EQ(own.grade[s], r.grade) << "runner slot " << k;
    if (r.grade < 3) ++lower_grades;
  }
  EXPECT_GT(lower_grades, 0);
  const std::string zeros_school(55152, '\0');
  for (int i = n; i < RACE_KOUKOU_SLOTS; ++i)
    ASSERT_EQ(last.compare(50311296 + 55152LL * i, 55152, zeros_school), 0) << "blank school slot " << i;
  EXPECT_EQ(std::memcmp(last.data() + 60183504, race_runner_list, 4 * N), 0);
  EXPECT_EQ(std::memcmp(last.data() + 60194244, race_school_list, 4 * n), 0);
  EXPECT_EQ(at<int32_t>(last, 60194960), taikai_shin_flag);
  EXPECT_EQ(std::memcmp(last.data() + 60194964, kukan_shin_flags, 80), 0);
  struct stat st;
  ASSERT_EQ(::stat(dir_->file("data/kako/yosenkoukou/last15.dat").c_str(), &st), 0);
  EXPECT_LT(static_cast<long long>(st.st_blocks) * 512, 20000000LL) << "the blank slots are holes";

  // ---- places, school summary, meet summary, top ten ----
  std::vector<int> seen(n, 0);
  for (int i = 0; i < n; ++i) {
    const koukou_rec& t = koukou_table[race_school_list[i]];
    const int32_t place = t.race_place_history[D.krelay].place[0];
    ASSERT_GE(place, 0);
    ASSERT_LT(place, n);
    ++seen[place];
    double sum = 0;
    for (int s = 0; s < 7; ++s)
      for (int r = 0; r < course_rows[s]; ++r) sum += t.row_times[s][r];
    EXPECT_NEAR(sum, t.race_total, 1e-6);
    EXPECT_EQ(t.in_ekidenkoukou, place == 0 ? 1 : 0);
    EXPECT_EQ(t.in_tikutaikai, place < 6 ? 1 : 0);
  }
  for (int c : seen) EXPECT_EQ(c, 1);

  const int me = player_koukou;
  const std::string school = file("data/kako/yosenkoukou/last_gaiyou_koukougoto" + std::to_string(me) + ".dat");
  ASSERT_EQ(static_cast<long long>(school.size()), KOUKOU_SCHOOL_SUMMARY_SIZE);
  EXPECT_EQ(at<int32_t>(school, 4), koukou_table[me].race_place_history[D.krelay].place[0]);
  EXPECT_EQ(at<double>(school, 8), koukou_table[me].race_place_history[D.krelay].total[0]);
  for (int j = 0; j < N; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
    const int32_t e = koukou_entry(r, D.krelay);
    if (r.koukou_id != me || e < 0) continue;
    EXPECT_EQ(at<double>(school, 516 + 8 * e), *koukou_time_slot(r, D.krelay));
    EXPECT_EQ(at<int32_t>(school, 436 + 4 * e), *koukou_place_slot(r, D.krelay));
    EXPECT_EQ(std::string(school.data() + 96 + 13 * e), std::string(r.name));
  }

  const std::string meet = file("data/kako/yosenkoukou/last_gaiyou_todoufukengoto15.dat");
  ASSERT_EQ(static_cast<long long>(meet.size()), KOUKOU_MEET_SUMMARY_SIZE);
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    const bool in = koukou_table[s].todoufuken_id == SMALL_PREF;
    ASSERT_EQ(at<int32_t>(meet, 4 + 4 * s), in ? koukou_table[s].race_place_history[D.krelay].place[0] : -1);
    if (!in) {
      ASSERT_EQ(at<double>(meet, 6968 + 8 * s), 360001.0);
    }
  }
  const std::string top = file("data/kako/yosenkoukou/last_kukantop10_kengoto15.dat");
  ASSERT_EQ(static_cast<long long>(top.size()), KOUKOU_TOP10_SIZE);
  for (int s = 0; s < 7; ++s) {
    EXPECT_EQ(at<double>(top, 6004 + 8 * (s * 10)), at<double>(meet, 21496 + 8 * s)) << "stage " << s + 1;
    for (int p = 1; p < 10; ++p) EXPECT_LE(at<double>(top, 6004 + 8 * (s * 10 + p - 1)), at<double>(top, 6004 + 8 * (s * 10 + p)));
    // names carry nothing after their NUL
    for (int p = 0; p < 10; ++p) {
      const char* name = top.data() + 4 + 13 * (s * 10 + p);
      const size_t len = strnlen(name, 13);
      for (size_t b = len; b < 13; ++b) ASSERT_EQ(name[b], '\0');
    }
  }

  // ---- the other files ----
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/yosenkoukou/hikakukiroku15.dat")), 96697);
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/yosenkoukou/hikakukiroku_last15.dat")), 96697);
  const std::string eik = file("data/kako/yosenkoukou/eikyou15.dat");
  ASSERT_EQ(eik.size(), 4805160u);
  // the day's table: prefecture 0's runners are still in it
  const int first0 = first_school_of(BIG_PREF) * 15;
  int held0 = 0;
  for (int i = first0; i < first0 + 179 * 15; ++i) held0 += at<int32_t>(eik, 184 * i) == i;
  EXPECT_EQ(held0, 179 * 7);
  const std::string win = file("data/kako/yosenkoukou/rekidaiyuushou_todoufukengoto15.dat");
  ASSERT_EQ(win.size(), 25u);
  EXPECT_EQ(at<int32_t>(win, 0), game_year);
  for (int i = 0; i < n; ++i) {
    const koukou_rec& t = koukou_table[race_school_list[i]];
    if (t.race_place_history[D.krelay].place[0] != 0) continue;
    EXPECT_EQ(std::string(win.data() + 4), std::string(t.name));
    EXPECT_EQ(at<double>(win, 17), t.race_total);
  }

  // ---- logs and chronicles ----
  int logged = 0;
  for (int j = 0; j < 15; ++j) {
    const int id = me * 15 + j;
    const long long size = qvtest::file_size(dir_->file("data/tenki/n_s_koukou" + std::to_string(id) + ".dat"));
    if (koukou_entry(senshu_koukou_table[id], D.krelay) == NOT_RUN) {
      EXPECT_EQ(size, -1);
    } else {
      EXPECT_EQ(size, 4 * 113);
      ++logged;
    }
  }
  EXPECT_EQ(logged, 7);
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kantokukeireki.dat")), 10 * 113);
  const std::string chron = file("data/kako/nenpyou_koukou" + std::to_string(me) + ".dat");
  ASSERT_EQ(chron.size(), 10u * 113);
  EXPECT_EQ(at<int32_t>(chron, 0), game_year);
  EXPECT_EQ(at<int32_t>(chron, 9 * 113), -2);

  // ---- fame: the table's ten places, the stage winners' schools, the place bonus ----
  const int32_t table[10] = {100, 80, 65, 55, 45, 40, 35, 30, 25, 20};
  for (int i = 0; i < n; ++i) {
    const int s = race_school_list[i];
    const int place = koukou_table[s].race_place_history[D.krelay].place[0];
    int want = (place < 10 ? table[place] : 0) + std::max(0, 10 - place / 1);
    for (int st = 0; st < 7; ++st)
      for (int j = 0; j < N; ++j) {
        senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
        if (koukou_entry(r, D.krelay) == st && *koukou_place_slot(r, D.krelay) == 0) {
          if (r.koukou_id == s) want += 10;
          break;
        }
      }
    EXPECT_EQ(koukou_table[s].meisei - fame_before[s], want) << "place " << place + 1;
  }
}

TEST_F(KoukouRaceFiles, RefusedInputsWriteNothing) {
  std::filesystem::remove_all(dir_->file("data/kako"));  // so that any file written shows
  // two runners of one school on 1区: the field check stops the race
  build_koukou_world(4);
  vacation_active = 1;
  yosenkoukou_entry();
  const int school = first_school_of(SMALL_PREF);
  second_runner_on_first_stage(D, school);
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key("2名登録されています");
  yosenkoukou_race(SMALL_PREF);
  EXPECT_EQ(game_mode, MODE_RUNNING);  // each refusal skips the race and the season goes on
  EXPECT_EQ(yosenkoukou_computed[SMALL_PREF], 0);
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/yosenkoukou/last15.dat")), -1);
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/yosenkoukou/hikakukiroku_last15.dat")), -1);
  EXPECT_TRUE(kit_headless::saw_text("2名登録されています")) << "names the school and the stage";

  // a stage past 10.5 km: the course is refused naming its file
  std::string rows;
  for (int r = 0; r < 106; ++r) rows += "0\n";
  qvtest::write_file(dir_->file("data/hyoukousa/ekidenkoukou/03.txt"), rows);
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key("data/hyoukousa/ekidenkoukou/03.txtの行数が不正です(106)");
  yosenkoukou_race(SMALL_PREF);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(yosenkoukou_computed[SMALL_PREF], 0);
  EXPECT_TRUE(kit_headless::saw_text("data/hyoukousa/ekidenkoukou/03.txtの行数が不正です(106)"));
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/yosenkoukou/hikakukiroku_last15.dat")), -1);

  // a missing fame table is found before anything is written
  rows.resize(2 * 81);
  qvtest::write_file(dir_->file("data/hyoukousa/ekidenkoukou/03.txt"), rows);
  ASSERT_EQ(std::remove(dir_->file("data/meisei/yosenkoukou.txt").c_str()), 0);
  for (int j = 0; j < 15; ++j) koukou_set_entry(senshu_koukou_table[school * 15 + j], D.krelay, NOT_RUN);
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key("data/meisei/yosenkoukou.txtの読み込みに失敗");
  yosenkoukou_race(SMALL_PREF);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(yosenkoukou_computed[SMALL_PREF], 0);
  EXPECT_TRUE(kit_headless::saw_text("data/meisei/yosenkoukou.txtの読み込みに失敗"));
  EXPECT_EQ(qvtest::file_size(dir_->file("data/kako/yosenkoukou/hikakukiroku_last15.dat")), -1);
  game_mode = MODE_RUNNING;
}

// A prefectural qualifier that cannot run qualifies nobody of its prefecture:
// last year's flags do not stand, and the failure's page says so; the other
// prefectures keep theirs.
TEST_F(KoukouRaceFiles, SkippedQualifierClearsLastYearsQualifiers) {
  build_koukou_world(4);
  vacation_active = 1;
  yosenkoukou_entry();
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    koukou_table[s].in_ekidenkoukou = 1;  // last year's
    koukou_table[s].in_tikutaikai = 1;
  }
  ASSERT_EQ(std::remove(dir_->file("data/meisei/yosenkoukou.txt").c_str()), 0);
  ++turn_serial;  // a new turn: the failure is told again
  const char* note = "この予選は行わず、この県の高校は今年の地区大会と全国高校駅伝に出場しません";
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key("data/meisei/yosenkoukou.txtの読み込みに失敗");
  yosenkoukou_race(SMALL_PREF);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_TRUE(kit_headless::saw_text(note));
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    const bool own = koukou_table[s].todoufuken_id == SMALL_PREF;
    EXPECT_EQ(koukou_table[s].in_ekidenkoukou, own ? 0 : 1) << s;
    EXPECT_EQ(koukou_table[s].in_tikutaikai, own ? 0 : 1) << s;
  }
  // the note belongs to the checks of the qualifier only
  EXPECT_EQ(race_skip_note, nullptr);
  const char* text = "フォルダのテスト";
  qvtest::answer_with_a_key(text);
  relay_message_and_skip(text);
  for (const kit_headless::Frame& f : kit_headless::frames()) {
    if (f.has(text)) {
      EXPECT_FALSE(f.has(note));
    }
  }
}

// A broken course is told once a turn: at the entry, and then by none of the
// 47 prefectures' races that meet the same file; the next turn tells it again.
TEST_F(KoukouRaceFiles, ABrokenCourseIsToldOnceATurn) {
  const char* text = "ekidenkoukou/kukansuu.txtの読み込みに失敗";
  build_koukou_world(4);
  vacation_active = 1;
  ASSERT_EQ(std::remove(dir_->file("data/kukansuu/ekidenkoukou/kukansuu.txt").c_str()), 0);
  ++turn_serial;
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key(text);
  kit_headless::record_frames(100000);
  yosenkoukou_entry();
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_race(p);
  // one key was given: a second message would have waited for another and
  // found the window closed
  EXPECT_EQ(game_mode, MODE_RUNNING);
  int told = 0;
  for (const kit_headless::Frame& f : kit_headless::frames()) told += f.has(text) ? 1 : 0;
  EXPECT_EQ(told, 1);
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) EXPECT_EQ(yosenkoukou_computed[p], 0);

  ++turn_serial;
  qvtest::answer_with_a_key(text);
  yosenkoukou_race(0);
  EXPECT_TRUE(kit_headless::saw_text(text));
  EXPECT_EQ(game_mode, MODE_RUNNING);
  kit_headless::record_frames(64);
}

TEST_F(KoukouRaceFiles, MissingRecordsFileMeansNoRecordAndReadersRefuseBadFiles) {
  // a record file from another prefecture's race must not stand in: every stage record falls
  run_day(6, SMALL_PREF);
  ASSERT_EQ(std::remove(dir_->file("data/kako/yosenkoukou/hikakukiroku15.dat").c_str()), 0);
  for (int s = 0; s < 7; ++s) todoufuken_table[SMALL_PREF].stage_records[2].time[s] = NO_BEST_TIME;
  todoufuken_table[SMALL_PREF].course_records_time[2] = NO_RACE_TIME;
  hikakukiroku.stage_record_years[0] = 1999;  // left by the last race
  yosenkoukou_computed[SMALL_PREF] = 0;
  // the lost records are said, naming the file, and the race goes on
  const char* said = "data/kako/yosenkoukou/hikakukiroku15.datを読み込めないため、区間記録・大会記録なしで行います";
  ++turn_serial;
  kit_headless::reset();
  kit_headless::record_frames(4096);
  kit_headless::set_guard(400000, 0);
  kit_headless::wait_text(said);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_pumps(100000);
  yosenkoukou_entry();
  yosenkoukou_race(SMALL_PREF);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1);
  EXPECT_TRUE(kit_headless::saw_text(said));
  EXPECT_FALSE(kit_headless::guard_tripped());
  EXPECT_EQ(taikai_shin_flag, 1);
  for (int s = 0; s < 7; ++s) EXPECT_EQ(kukan_shin_flags[s], 1);
  // the live copy is back to the records as they stood before: none
  EXPECT_EQ(hikakukiroku.stage_record_years[0], 0);
  EXPECT_EQ(hikakukiroku.meet_record_rows[0][0], 360001.0);

  // readers
  EXPECT_TRUE(koukou_read_last_dat(D, SMALL_PREF));
  EXPECT_EQ(last_race_year, game_year);
  EXPECT_EQ(last_race_stage_count, 7);
  EXPECT_TRUE(koukou_read_school_summary(D, player_koukou));
  EXPECT_TRUE(koukou_read_meet_summary(D, SMALL_PREF));
  EXPECT_TRUE(koukou_read_top10(D, SMALL_PREF));
  game_mode = MODE_RUNNING;
  EXPECT_FALSE(koukou_read_last_dat(D, 30));  // never written
  EXPECT_EQ(game_mode, MODE_RUNNING) << "the game goes on";
  qvtest::write_file(dir_->file("data/kako/yosenkoukou/last30.dat"), std::string(1000, 'x'));
  EXPECT_FALSE(koukou_read_last_dat(D, 30));
  EXPECT_EQ(last_race_year, game_year);
  EXPECT_TRUE(kit_headless::saw_text("data/kako/yosenkoukou/last30.datの読み込みに失敗"));
  qvtest::write_file(dir_->file("data/kako/yosenkoukou/last_gaiyou_todoufukengoto30.dat"), std::string(21739, 'x'));
  meet_gaiyou_place[0] = 12345;
  EXPECT_FALSE(koukou_read_meet_summary(D, 30));
  EXPECT_EQ(meet_gaiyou_place[0], 12345) << "the table is left as it was";
}

TEST_F(KoukouRaceFiles, NewGameWritesNoRecordFilesForEveryArea) {
  ASSERT_TRUE(koukou_relay_reset_comparison_files());
  int files = 0;
  for (const char* path : {"data/kako/yosenkoukou/hikakukiroku46.dat", "data/kako/tikutaikai/hikakukiroku_last10.dat",
                           "data/kako/ekidenkoukou/hikakukiroku.dat", "data/kako/ekidenima/hikakukiroku_last.dat"}) {
    const std::string b = file(path);
    ASSERT_EQ(b.size(), 96697u) << path;
    EXPECT_EQ(at<double>(b, 0), 360001.0);
    EXPECT_EQ(at<int32_t>(b, 96680), 0);
    ++files;
  }
  EXPECT_EQ(files, 4);
}

TEST_F(KoukouRaceFiles, WholeHolidayDayQualifiesEveryPrefectureWithFewPages) {
  build_koukou_world(8);
  vacation_active = 1;
  rand_seed(8);
  const uint64_t presents = kit_headless::present_count();
  yosenkoukou_entry();
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    yosenkoukou_race(p);
    ASSERT_EQ(yosenkoukou_computed[p], 1) << "prefecture " << p;
  }
  EXPECT_LT(kit_headless::present_count() - presents, 100u) << "progress pages are shown at most every 100 ms";
  static int32_t winners[TODOUFUKEN_COUNT], six[TODOUFUKEN_COUNT];
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    winners[koukou_table[s].todoufuken_id] += koukou_table[s].in_ekidenkoukou;
    six[koukou_table[s].todoufuken_id] += koukou_table[s].in_tikutaikai;
  }
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    EXPECT_EQ(winners[p], 1) << p;
    EXPECT_EQ(six[p], 6) << p;
  }
  // the last prefecture's time-loss file holds every runner who ran that day
  const std::string eik = file("data/kako/yosenkoukou/eikyou46.dat");
  ASSERT_EQ(eik.size(), 4805160u);
  int ran = 0;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) ran += at<int32_t>(eik, 184 * i) == i;
  EXPECT_EQ(ran, KOUKOU_COUNT * 7);
}

TEST_F(KoukouRaceFiles, EscapeInTheRowsEndsTheHolidayAndPlaysTheRace) {
  build_koukou_world(9);
  vacation_active = 1;
  yosenkoukou_entry();
  yosenkoukou_race(0);
  kit_headless::reset();
  kit_headless::record_frames(64);
  kit_headless::key_down(DIK_ESCAPE);
  kit_headless::wait_text("ルンルン休暇を中断して復帰しました！");
  kit_headless::key_up(DIK_ESCAPE);
  kit_headless::key(DIK_SPACE);
  const auto end_the_view = [] {
    kit_headless::wait_text("イベント終了＞＞");
    kit_headless::key_down(DIK_RETURN);
    kit_headless::wait_pumps(60);
    kit_headless::key_up(DIK_RETURN);
    kit_headless::wait_text("本当にイベントを終了してよろしいですか？");
    kit_headless::key(DIK_RETURN);
  };
  end_the_view();
  yosenkoukou_race(SMALL_PREF);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(yosenkoukou_computed[SMALL_PREF], 1);
  EXPECT_EQ(kit_headless::steps_left(), 0u) << "the race was played back and ended";
  // computed already: a second call plays it back again, computing nothing
  kit_headless::reset();
  end_the_view();
  yosenkoukou_race(SMALL_PREF);
  EXPECT_EQ(kit_headless::steps_left(), 0u);
}

TEST_F(KoukouRaceFiles, SmallFieldLeavesTopTenPlacesEmptyAndFailedWritesAreShownOncePerDay) {
  // six schools: the stage top ten holds six places, the rest written empty
  build_koukou_world(10);
  const int first = first_school_of(SMALL_PREF);
  for (int s = first + 6; s < first + 15; ++s) koukou_table[s].todoufuken_id = SMALL_PREF + 1;
  // a folder in the way of two previous-edition files: both writes fail
  for (const char* blocked : {"data/kako/yosenkoukou/last15.dat", "data/kako/yosenkoukou/last16.dat"})
    std::filesystem::create_directories(dir_->file(blocked) + "/x");
  run_day(10, SMALL_PREF, false);
  yosenkoukou_race(SMALL_PREF + 1);
  const std::string top = file("data/kako/yosenkoukou/last_kukantop10_kengoto15.dat");
  ASSERT_EQ(static_cast<long long>(top.size()), KOUKOU_TOP10_SIZE);
  for (int st = 0; st < 7; ++st)
    for (int p = 0; p < 10; ++p) {
      const bool held = p < 6;
      EXPECT_EQ(top[4 + 13 * (st * 10 + p)] != '\0', held) << "stage " << st + 1 << " place " << p + 1;
      if (!held) {
        EXPECT_EQ(at<double>(top, 6004 + 8 * (st * 10 + p)), 360001.0);
      }
    }
  int six = 0;
  for (int s = first; s < first + 6; ++s) six += koukou_table[s].in_tikutaikai;
  EXPECT_EQ(six, 6);
  int shown = 0;
  for (const auto& f : kit_headless::frames()) shown += f.find("の書き込みに失敗しました") != nullptr;
  EXPECT_EQ(shown, 1) << "the first failed write of the day, once";
  EXPECT_TRUE(kit_headless::saw_text("data/kako/yosenkoukou/last15.datの書き込みに失敗しました(ディスクの空き容量を確認してください)"));
}

// ---- golden results ------------------------------------------------------------------

class KoukouRaceGolden : public KoukouRaceFiles {};

std::string result_text(int p) {
  std::ostringstream o;
  char buf[200];
  for (int i = 0; i < KOUKOU_COUNT; ++i) {
    const koukou_rec& t = koukou_table[i];
    if (t.todoufuken_id != p) continue;
    std::snprintf(buf, sizeof buf, "school %d place %d total %.17g\n", i, t.race_place_history[D.krelay].place[0] + 1,
                  t.race_place_history[D.krelay].total[0]);
    o << buf;
  }
  for (int k = 0; k < 7; ++k)
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
      senshu_koukou_rec& s = senshu_koukou_table[i];
      if (koukou_table[s.koukou_id].todoufuken_id != p || koukou_entry(s, D.krelay) != k) continue;
      std::snprintf(buf, sizeof buf, "stage %d school %d runner %d place %d time %.17g\n", k + 1, s.koukou_id, i,
                    *koukou_place_slot(s, D.krelay) + 1, *koukou_time_slot(s, D.krelay));
      o << buf;
    }
  return o.str();
}

TEST_F(KoukouRaceGolden, SeededPrefecturesGiveTheCommittedResults) {
  run_day(42, SMALL_PREF);
  for (int p : {BIG_PREF, SMALL_PREF}) {
    SCOPED_TRACE(p);
    qvtest::expect_golden(std::string(QV_FIXTURES) + "/golden_yosenkoukou" + std::to_string(p) + ".txt", result_text(p));
  }
}

// ---- a race day's files as one batch ----
// Stopped at each of its file operations, every file the day writes is its
// old version or its new one and reads back; the snapshot keeps its holes.

// The files of a folder by relative path, .tmp files left out.
std::map<std::string, std::string> files_under(const std::string& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() == ".tmp") continue;
    out[e.path().lexically_relative(root).generic_string()] = qvtest::read_file(e.path().string());
  }
  return out;
}

// The race of the small prefecture in year `year` from the world of `seed`,
// its files written as one batch when `batched`.
void small_race(uint64_t seed, int year, bool batched) {
  build_koukou_world(seed);
  game_year = year;
  vacation_active = 1;
  vacation_until_year = 9;
  vacation_until_month = 3;
  game_mode = MODE_RUNNING;
  rand_seed(static_cast<uint32_t>(seed));
  // the time-loss file holds every runner's slot, those of earlier races too
  std::memset(eikyou_table, 0, sizeof eikyou_table);
  // a write failure an earlier test left would be reported at the day's end
  // (the day clears them at prefecture 0, which this race is not)
  relay_write_failures_clear();
  yosenkoukou_entry();
  if (batched) game_batch_begin();
  yosenkoukou_race(SMALL_PREF);
  if (batched) game_batch_end();
}

// Puts a folder's files back to `files` (the others removed).
void restore(const std::string& root, const std::map<std::string, std::string>& files) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) std::filesystem::remove(e.path());
  for (const auto& [rel, bytes] : files) {
    FILE* f = std::fopen((root + "/" + rel).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

TEST_F(KoukouRaceFiles, DayAsOneBatchStoppedAtEachFileOperationLeavesEveryFileOldOrNew) {
  // the old files: last year's race, written file by file
  const std::string kako = dir_->file("data/kako/yosenkoukou");
  small_race(5, 1, false);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1);
  const auto old_files = files_under(kako);
  // the new ones: this year's race as one batch, every step seen
  std::vector<std::pair<game_fs_op, std::string>> steps;
  game_fs_set_fault_hook([&](game_fs_op op, const std::string& path) {
    steps.push_back({op, path});
    return false;
  });
  small_race(6, 2, true);
  game_fs_set_fault_hook(nullptr);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1);
  const auto new_files = files_under(kako);
  int changed = 0;
  for (const auto& [rel, bytes] : new_files) changed += old_files.count(rel) == 0 || old_files.at(rel) != bytes;
  ASSERT_GT(changed, 15) << "the day rewrites the schools' summaries, the meet's files and the snapshot";
  // every file of the day is brought to disk after the day's last write
  size_t last_write = 0, first_sync = steps.size();
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].first == GAME_FS_WRITE && steps[i].second.find("/kako/yosenkoukou/") != std::string::npos) last_write = i;
    if (steps[i].first == GAME_FS_SYNC && first_sync == steps.size()) first_sync = i;
  }
  EXPECT_LT(last_write, first_sync);

  // Only a rename puts a file of the meet in place (appends aside), so a stop
  // at a step leaves the folder as it is just before that step, which changes
  // only at renames: the day again from the old files, the folder looked at
  // before each rename and at the end.
  auto old_or_new = [&](const std::string& when) {
    for (const auto& [rel, bytes] : files_under(kako)) {
      // appended files keep whole records: the load cuts them back to the save
      if (rel.rfind("rekidaiyuushou", 0) == 0) continue;
      const bool is_old = old_files.count(rel) && old_files.at(rel) == bytes;
      const bool is_new = new_files.count(rel) && new_files.at(rel) == bytes;
      EXPECT_TRUE(is_old || is_new) << rel << " " << when;
    }
  };
  restore(kako, old_files);
  size_t index = 0;
  game_fs_set_fault_hook([&](game_fs_op op, const std::string& path) {
    if (op == GAME_FS_RENAME && path.find("/kako/yosenkoukou") != std::string::npos)
      old_or_new("before step " + std::to_string(index));
    ++index;
    return false;
  });
  small_race(6, 2, true);
  game_fs_set_fault_hook(nullptr);
  EXPECT_EQ(index, steps.size()) << "the same day, step by step";
  EXPECT_EQ(files_under(kako), new_files);

  // and stopped for real: at the first sync and at a rename of the day's end,
  // every later step failing and nothing cleaned up; what is there reads back
  size_t first_rename = steps.size();
  for (size_t i = first_sync; i < steps.size(); ++i)
    if (steps[i].first == GAME_FS_RENAME && first_rename == steps.size()) first_rename = i;
  for (size_t k : {first_sync, first_rename + 3}) {
    ASSERT_LT(k, steps.size());
    SCOPED_TRACE("stopped at step " + std::to_string(k) + " on " + steps[k].second);
    restore(kako, old_files);
    index = 0;
    game_fs_set_fault_hook([&](game_fs_op, const std::string&) { return index++ >= k; });
    small_race(6, 2, true);
    game_fs_set_fault_hook(nullptr);
    old_or_new("after the stop");
    EXPECT_TRUE(koukou_read_last_dat(D, SMALL_PREF));
    int32_t year = 0;
    EXPECT_TRUE(koukou_read_meet_summary(D, SMALL_PREF, &year));
    EXPECT_TRUE(koukou_read_top10(D, SMALL_PREF, &year));
  }
}

// After a save, the saved version of each file a day replaces is kept first.
// When it cannot be (every create under save/race_kept/ failing: the stamp, or
// the copies), the file is not replaced: its write fails as any failed write
// does, the page naming it, and every file of the save stays as it was.
TEST_F(KoukouRaceFiles, FilesWhoseSavedVersionCannotBeKeptAreNotReplaced) {
  const std::string kako = dir_->file("data/kako/yosenkoukou");
  small_race(5, 1, false);
  ASSERT_TRUE(game_make_dirs("save"));
  const std::string list = race_files_text("");
  game_block b{const_cast<char*>(list.data()), list.size()};
  ASSERT_TRUE(game_write_atomic(RACE_FILES_DAT, &b, 1));
  const auto saved = files_under(kako);
  const struct {
    const char* create;
    int year;  // a day of its own: the page comes once a day
  } cases[] = {{"save/race_kept/stamp", 2}, {"save/race_kept/data%kako%yosenkoukou%", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.create);
    std::filesystem::remove_all(dir_->file(RACE_KEPT_DIR));
    koukou_kit_start();
    game_fs_set_fault_hook([&](game_fs_op op, const std::string& path) {
      return op == GAME_FS_CREATE && path.find(c.create) != std::string::npos;
    });
    small_race(6, c.year, true);
    game_fs_set_fault_hook(nullptr);
    ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1);
    for (const auto& [rel, bytes] : files_under(kako)) {
      if (rel.rfind("rekidaiyuushou", 0) != 0 && saved.count(rel)) {
        EXPECT_TRUE(bytes == saved.at(rel)) << rel;
      }
    }
    std::string told;
    for (const auto& f : kit_headless::frames())
      if (const kit_headless::Text* t = f.find("の書き込みに失敗しました")) told = t->text;
    EXPECT_EQ(told.rfind("data/kako/yosenkoukou/", 0), 0u) << told;
  }
}

// A snapshot the day's end cannot put in place (its sync fails) leaves last
// year's file there: the work copies are then taken from the world's tables,
// not read back from that older file.
TEST_F(KoukouRaceFiles, SnapshotLeftOutAtTheDaysEndFillsTheCopiesFromTheWorld) {
  small_race(5, 1, false);
  race_tables_settle();
  const std::string last = dir_->file("data/kako/yosenkoukou/last15.dat");
  const std::string last_year = qvtest::read_file(last);
  game_fs_set_fault_hook([](game_fs_op op, const std::string& path) {
    return op == GAME_FS_SYNC && path.size() > 14 && path.compare(path.size() - 14, 14, "last15.dat.tmp") == 0;
  });
  small_race(6, 2, true);
  game_fs_set_fault_hook(nullptr);
  EXPECT_TRUE(game_batch_lost("data/kako/yosenkoukou/last15.dat"));
  EXPECT_EQ(qvtest::read_file(last), last_year);
  race_tables_settle();
  const int N = koukou_field_runners;
  ASSERT_GT(N, 0);
  for (int k = 0; k < N; ++k)
    ASSERT_EQ(std::memcmp(&race_senshu_koukou_table[k], &senshu_koukou_table[race_runner_list[k]],
                          sizeof(senshu_koukou_rec)),
              0)
        << "runner slot " << k;
  for (int i = 0; i < koukou_field_schools; ++i)
    ASSERT_EQ(std::memcmp(&race_koukou_table[i], &koukou_table[race_school_list[i]], sizeof(koukou_rec)), 0)
        << "school slot " << i;
}

TEST_F(KoukouRaceFiles, DayAsOneBatchKeepsTheSnapshotsHoles) {
  const std::string kako = dir_->file("data/kako/yosenkoukou");
  small_race(5, 1, true);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1);
  struct stat st;
  ASSERT_EQ(::stat((kako + "/last15.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, KOUKOU_LAST_DAT_SIZE);
  // 225 runners and 15 schools of the slots: most of the file is never written
  EXPECT_LT(static_cast<long long>(st.st_blocks) * 512, st.st_size / 4);
}

}  // namespace
