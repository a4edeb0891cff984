// The previous-edition file of the high-school relays read back: a hand-made
// file lands in the right tables, each kind of damage is refused with the
// tables untouched, and the tables every view reads are built from a loaded
// edition exactly as the race built them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "kit/headless.h"
#include "koukou_test_util.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// The save's checks of the tables in memory (world/save_load_internal.h).
bool load_check_records(std::string* problem, bool on_disk);

namespace {

const koukou_relay_desc& D = koukou_relay_yosenkoukou;

// Byte offsets of the file's blocks. The two int32 at 0 and 4 hold the year and the stage count,
// followed by the slopes, the row count of each stage, weather and wind, runner records, school
// records, runner ids and school ids. Last come the flag read into last_taikai_shin_flag and the
// per-stage flags read into last_kukan_shin_flags.
constexpr size_t OFF_SLOPES = 8, OFF_ROWS = 48008, OFF_WEATHER = 48088, OFF_RUNNERS = 48096, OFF_SCHOOLS = 50311296,
                 OFF_RUNNER_IDS = 60183504, OFF_SCHOOL_IDS = 60194244, OFF_TAIKAI = 60194960, OFF_KUKAN = 60194964;

// Copies v's bytes, as they lie in memory, into f at offset; offset plus sizeof v has to stay
// within f.
template <class T>
void put(std::string& f, size_t offset, const T& v) {
  std::memcpy(&f[offset], &v, sizeof v);
}
// Gives the byte offset of runner slot i, with records packed back to back; school_at does the
// same for school slots.
size_t runner_at(int i) { return OFF_RUNNERS + sizeof(senshu_koukou_rec) * i; }
size_t school_at(int k) { return OFF_SCHOOLS + sizeof(koukou_rec) * k; }

// Three schools of SMALL_PREF on a two-stage course of 3 and 2 rows; runner
// slot 15k + 0 runs stage 0 and 15k + 1 stage 1 for school k.
std::string hand_made_file() {
  // The string starts at the full file size, filled with zeros, so every field not written below
  // reads as 0.
  std::string f(static_cast<size_t>(KOUKOU_LAST_DAT_SIZE), '\0');
  // Sets year 7 and a course of 2 stages.
  put<int32_t>(f, 0, 7);
  put<int32_t>(f, 4, 2);
  // The slope of stage s, row r sits at element 300·s + r with the value 0.01·(s+1)·(r+1); for
  // example, stage 1, row 2 gets 0.06, which the first test reads back.
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 3; ++r) put<double>(f, OFF_SLOPES + 8 * (300 * s + r), 0.01 * (s + 1) * (r + 1));
  put<int32_t>(f, OFF_ROWS, 3);
  put<int32_t>(f, OFF_ROWS + 4, 2);
  put<int32_t>(f, OFF_WEATHER, 2);
  put<int32_t>(f, OFF_WEATHER + 4, 3);
  // These static records are reused across the loops, so each pass clears its record before
  // filling it.
  static senshu_koukou_rec r;
  static koukou_rec t;
  const int first = first_school_of(SMALL_PREF);
  for (int i = 0; i < 45; ++i) {
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.name, NAME_LEN, "R%d", i);
    r.koukou_id = first + i / 15;
    r.grade = 1 + i % 3;
    for (int g = 0; g < 3; ++g) r.yosenkoukou_stage[g] = -1;
    // Slot 0 of each school gets stage 0 and slot 1 gets stage 1, written at the index of the
    // runner's grade. Runner 16 is grade 2, so it sets yosenkoukou_stage[1] = 1.
    if (i % 15 < 2) r.yosenkoukou_stage[r.grade - 1] = i % 15;
    // For school k, the stage-0 runner gets 250 − k and every other runner 250 + k, so stage 0
    // reads 250, 249, 248 and stage 1 reads 250, 251, 252.
    r.best_1500 = 250.0 + (i % 15 == 0 ? -(i / 15) : i / 15);  // stage 0 ranks reversed
    r.best_5000 = 900.0;
    r.best_10000 = 59940.0;
    std::memcpy(&f[runner_at(i)], &r, sizeof r);
    // Runner ids are 1000 + i, which the reader copies into last_race_runner_list, so slot 44
    // holds 1044.
    put<int32_t>(f, OFF_RUNNER_IDS + 4 * i, 1000 + i);
  }
  // Runner slots past the 45 used ones are marked -1; school slots past the three used ones are
  // marked the same way below.
  for (int i = 45; i < RACE_SENSHU_KOUKOU_SLOTS; ++i) put<int32_t>(f, OFF_RUNNER_IDS + 4 * i, -1);
  for (int k = 0; k < 3; ++k) {
    std::memset(&t, 0, sizeof t);
    std::snprintf(t.name, NAME_LEN, "S%d", k);
    t.todoufuken_id = SMALL_PREF;
    // Every row of both stages takes 20 s, including row 2 of stage 1, which lies past that
    // stage's two rows.
    for (int s = 0; s < 2; ++s)
      for (int row = 0; row < 3; ++row) t.row_times[s][row] = 20.0;
    std::memcpy(&f[school_at(k)], &t, sizeof t);
    put<int32_t>(f, OFF_SCHOOL_IDS + 4 * k, first + k);
  }
  // school 1 loses 1 s at row 1 of stage 0; school 2 equals school 0 throughout
  put<double>(f, school_at(1) + offsetof(koukou_rec, row_times) + 8 * 1, 21.0);
  for (int k = 3; k < RACE_KOUKOU_SLOTS; ++k) put<int32_t>(f, OFF_SCHOOL_IDS + 4 * k, -1);
  // This sets last_taikai_shin_flag, and the next line sets last_kukan_shin_flags[1].
  put<int32_t>(f, OFF_TAIKAI, 1);
  put<int32_t>(f, OFF_KUKAN + 4, 1);
  return f;
}

// A fingerprint of every table the reader may fill.
size_t tables_hash() {
  // Hashes each table's raw bytes as a string_view, so a changed byte normally changes the value.
  // The tables are folded in with a factor of 31, and the scalar fields are added at the end.
  auto h = [](const void* p, size_t n) { return std::hash<std::string_view>{}({static_cast<const char*>(p), n}); };
  size_t v = h(race_senshu_koukou_table, sizeof race_senshu_koukou_table);
  v = v * 31 + h(race_koukou_table, sizeof race_koukou_table);
  v = v * 31 + h(last_race_runner_list, sizeof last_race_runner_list);
  v = v * 31 + h(last_race_school_list, sizeof last_race_school_list);
  v = v * 31 + h(last_course_elevation, sizeof last_course_elevation);
  v = v * 31 + h(last_course_rows, sizeof last_course_rows);
  v = v * 31 + h(last_kukan_shin_flags, sizeof last_kukan_shin_flags);
  return v * 31 + static_cast<size_t>(last_race_year) * 7 + static_cast<size_t>(last_race_stage_count) * 3 +
         static_cast<size_t>(last_race_weather + 5 * last_race_wind + 25 * last_taikai_shin_flag);
}

class KoukouLastEdition : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<koukou_game_dir>();
    build_koukou_world(11);
    game_mode = MODE_RUNNING;
  }
  void TearDown() override {
    dir_.reset();
    koukou_kit_stop();
  }
  // The file written before each read; the tests read it back for SMALL_PREF.
  std::string path() { return dir_->file("data/kako/yosenkoukou/last15.dat"); }
  std::unique_ptr<koukou_game_dir> dir_;
};

TEST_F(KoukouLastEdition, HandMadeFileLandsInItsTablesAndBuildsPlacesAndRanks) {
  qvtest::write_file(path(), hand_made_file());
  ASSERT_TRUE(koukou_read_last_dat(D, SMALL_PREF));
  EXPECT_EQ(koukou_last_schools, 3);
  EXPECT_EQ(last_race_year, 7);
  EXPECT_EQ(last_race_stage_count, 2);
  EXPECT_EQ(last_course_rows[0], 3);
  EXPECT_EQ(last_course_rows[1], 2);
  EXPECT_DOUBLE_EQ(last_course_elevation[1][2], 0.06);
  EXPECT_EQ(last_race_weather, 2);
  EXPECT_EQ(last_race_wind, 3);
  EXPECT_EQ(last_taikai_shin_flag, 1);
  EXPECT_EQ(last_kukan_shin_flags[1], 1);
  EXPECT_EQ(last_race_school_list[1], first_school_of(SMALL_PREF) + 1);
  EXPECT_EQ(last_race_school_list[3], -1);
  EXPECT_EQ(last_race_runner_list[44], 1044);
  EXPECT_STREQ(race_senshu_koukou_table[16].name, "R16");
  EXPECT_STREQ(race_koukou_table[2].name, "S2");
  EXPECT_EQ(race_koukou_table[1].row_times[0][1], 21.0);

  koukou_view_tables(koukou_last_view_source(D));
  auto place = [](int k, int s, int r) { return rank_transition_table[k * 6000 + s * 300 + r]; };
  // row 0: all equal, slot order; from row 1 on school 1 is a second behind
  EXPECT_EQ(place(0, 0, 0), 0);
  // At row 1, school 1 has 41 s against 40 s for the others, so it drops to place 2 and school 2
  // moves up to 1.
  EXPECT_EQ(place(1, 0, 0), 1);
  EXPECT_EQ(place(2, 0, 0), 2);
  EXPECT_EQ(place(1, 0, 1), 2);
  EXPECT_EQ(place(2, 0, 1), 1);
  EXPECT_EQ(place(1, 1, 1), 2);
  // Times build up across stages: school 1 has 20 + 21 + 20 = 61 after stage 0, then 81 and 101
  // over stage 1's two rows.
  EXPECT_DOUBLE_EQ(cum_point_times[1][1][1], 101.0);
  // The finish order is listed by place: school 0 first and school 1 last.
  EXPECT_EQ(koukou_finish_order[0], 0);
  EXPECT_EQ(koukou_finish_order[2], 1);
  // stage 0's best 1500 m: 250, 249, 248 -> reversed; stage 1: 250, 251, 252
  EXPECT_EQ(entry_rank_1500[0][0], 2);
  EXPECT_EQ(entry_rank_1500[2][0], 0);
  EXPECT_EQ(entry_rank_1500[2][1], 2);
  // equal bests keep slot order
  EXPECT_EQ(entry_rank_5000[1][0], 1);
}

// Each case damages one spot of an otherwise valid file. The reader must return false and show its
// failure message, and game_mode, the edition already loaded, its school count and the save's
// record checks must all stay unchanged. Several cases touch slots past the field (school slot
// 100, runner slot 100, the row count of stage 10), so those slots are checked as well.
TEST_F(KoukouLastEdition, DamagedFilesAreRefusedWithNothingChanged) {
  const int other = first_school_of(0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct damage {
    const char* what;
    std::function<void(std::string&)> apply;
  } cases[] = {
      {"one byte short", [](std::string& f) { f.pop_back(); }},
      {"no stages", [](std::string& f) { put<int32_t>(f, 4, 0); }},
      {"21 stages", [](std::string& f) { put<int32_t>(f, 4, 21); }},
      {"a stage of 0 rows", [](std::string& f) { put<int32_t>(f, OFF_ROWS + 4, 0); }},
      {"a stage of 301 rows", [](std::string& f) { put<int32_t>(f, OFF_ROWS, 301); }},
      {"rows past the course beyond the table", [](std::string& f) { put<int32_t>(f, OFF_ROWS + 40, 400); }},
      {"no school in slot 0", [](std::string& f) { f[school_at(0) + offsetof(koukou_rec, name)] = '\0'; }},
      {"school 1741", [](std::string& f) { put<int32_t>(f, OFF_SCHOOL_IDS + 4, KOUKOU_COUNT); }},
      {"a repeated school", [](std::string& f) { put<int32_t>(f, OFF_SCHOOL_IDS + 8, first_school_of(SMALL_PREF)); }},
      {"a school of another prefecture, its runners with it",
       [other](std::string& f) {
         // The school id and all 15 of its runners move to a prefecture-0 school together, so the
         // only thing wrong is the prefecture.
         put<int32_t>(f, OFF_SCHOOL_IDS + 4, other);
         for (int i = 15; i < 30; ++i) put<int32_t>(f, runner_at(i) + offsetof(senshu_koukou_rec, koukou_id), other);
       }},
      {"a school slot's prefecture 47", [](std::string& f) { put<int32_t>(f, school_at(100) + offsetof(koukou_rec, todoufuken_id), 47); }},
      {"grade 4 in a field slot", [](std::string& f) { put<int32_t>(f, runner_at(5) + offsetof(senshu_koukou_rec, grade), 4); }},
      {"grade 5 past the field", [](std::string& f) { put<int32_t>(f, runner_at(100) + offsetof(senshu_koukou_rec, grade), 5); }},
      {"a runner of no school of the field",
       [other](std::string& f) { put<int32_t>(f, runner_at(7) + offsetof(senshu_koukou_rec, koukou_id), other); }},
      {"stage entry 2 of 2",
       [](std::string& f) { put<int32_t>(f, runner_at(16) + offsetof(senshu_koukou_rec, yosenkoukou_stage) + 4, 2); }},
      {"a school without its stage-1 runner",
       [](std::string& f) { put<int32_t>(f, runner_at(16) + offsetof(senshu_koukou_rec, yosenkoukou_stage) + 4, -1); }},
      {"two runners on a stage",
       [](std::string& f) { put<int32_t>(f, runner_at(18) + offsetof(senshu_koukou_rec, yosenkoukou_stage), 0); }},
      {"a runner id out of range", [](std::string& f) { put<int32_t>(f, OFF_RUNNER_IDS + 400, SENSHU_KOUKOU_COUNT); }},
      {"a NaN row time", [nan](std::string& f) { put<double>(f, school_at(2) + offsetof(koukou_rec, row_times) + 8 * 301, nan); }},
      {"a zero row time", [](std::string& f) { put<double>(f, school_at(0) + offsetof(koukou_rec, row_times), 0.0); }},
      {"an infinite slope", [](std::string& f) { put<double>(f, OFF_SLOPES + 8 * 301, HUGE_VAL); }},
  };
  // an edition loaded first: the refusals must leave it
  qvtest::write_file(path(), hand_made_file());
  ASSERT_TRUE(koukou_read_last_dat(D, SMALL_PREF));
  // Fingerprint of the first good load; every refusal is compared against it.
  const size_t before = tables_hash();
  for (const damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = hand_made_file();
    c.apply(f);
    qvtest::write_file(path(), f);
    // Arranged before the read, because each refusal shows this message.
    qvtest::answer_with_a_key("data/kako/yosenkoukou/last15.datの読み込みに失敗");
    EXPECT_FALSE(koukou_read_last_dat(D, SMALL_PREF));
    EXPECT_EQ(game_mode, MODE_RUNNING);
    EXPECT_TRUE(kit_headless::saw_text("data/kako/yosenkoukou/last15.datの読み込みに失敗"));
    EXPECT_EQ(tables_hash(), before);
    std::string problem;
    EXPECT_TRUE(load_check_records(&problem, false)) << problem;
    EXPECT_EQ(koukou_last_schools, 3);
  }
  // a missing file: the message, the game goes on
  std::remove(path().c_str());
  // A missing file also returns false and keeps the tables as they were.
  EXPECT_FALSE(koukou_read_last_dat(D, SMALL_PREF));
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(tables_hash(), before);
}

// Places by the bubble sort of the written description: N - 1 passes, exchanges
// only when strictly greater.
void bubble(double* keys, int32_t* slots, int n) {
  // Makes n − 1 full passes and swaps only on strictly greater keys, so equal keys keep their slot
  // order. For example, keys {2, 1, 1} with slots {0, 1, 2} end as slots {1, 2, 0}; for n ≤ 1 no
  // pass runs.
  for (int pass = 0; pass < n - 1; ++pass)
    for (int i = 0; i < n - 1; ++i)
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(slots[i], slots[i + 1]);
      }
}

// Runs the real race for two seeds and copies the view tables it built, then overwrites them and
// reads the written edition back. The rebuilt tables must match the race's, and every row's places
// are then checked against bubble.
TEST_F(KoukouLastEdition, SeededEditionsGiveTheRacesOwnTablesAndTheBubbleSortPlaces) {
  static double cum[15][MAX_STAGES][MAX_ROWS];
  static int32_t places[RANK_TRANSITION_SIZE];
  static int32_t ranks[3][15][MAX_STAGES];
  for (uint64_t seed : {4u, 9u}) {
    SCOPED_TRACE(seed);
    build_koukou_world(seed);
    // With the holiday on, yosenkoukou_entry makes the player's school's entry too, so no page
    // waits for input.
    vacation_active = 1;
    vacation_until_year = 9;
    vacation_until_month = 3;
    game_mode = MODE_RUNNING;
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) yosenkoukou_computed[p] = 0;
    // Seeds the game's random source, so each seed's race can be repeated.
    rand_seed(static_cast<uint32_t>(seed));
    yosenkoukou_entry();
    yosenkoukou_race(SMALL_PREF);  // the player's prefecture: the race builds the view tables
    ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1) << kit_headless::guard_message();
    const int n = koukou_field_schools, S = race_stage_count;
    // SMALL_PREF holds 15 schools in the test world.
    ASSERT_EQ(n, 15);
    std::memcpy(cum, cum_point_times, sizeof cum);
    std::memcpy(places, rank_transition_table, sizeof places);
    for (int k = 0; k < n; ++k)
      for (int s = 0; s < S; ++s) {
        ranks[0][k][s] = entry_rank_1500[k][s];
        ranks[1][k][s] = entry_rank_5000[k][s];
        ranks[2][k][s] = entry_rank_10000[k][s];
      }
    // The tables are filled with zeros and 0xff bytes (-1 in each int32), so the checks only pass
    // if the read path writes the values again.
    std::memset(cum_point_times, 0, sizeof cum_point_times);
    std::memset(rank_transition_table, 0xff, sizeof rank_transition_table);
    std::memset(entry_rank_1500, 0xff, sizeof entry_rank_1500);

    ASSERT_TRUE(koukou_read_last_dat(D, SMALL_PREF));
    ASSERT_EQ(koukou_last_schools, n);
    koukou_view_tables(koukou_last_view_source(D));
    for (int k = 0; k < n; ++k)
      for (int s = 0; s < S; ++s) {
        EXPECT_EQ(entry_rank_1500[k][s], ranks[0][k][s]);
        EXPECT_EQ(entry_rank_5000[k][s], ranks[1][k][s]);
        EXPECT_EQ(entry_rank_10000[k][s], ranks[2][k][s]);
        for (int r = 0; r < last_course_rows[s]; ++r) {
          // Compared only within each stage's row count; rows beyond it are left unchecked.
          ASSERT_EQ(cum_point_times[k][s][r], cum[k][s][r]);
          ASSERT_EQ(rank_transition_table[k * 6000 + s * 300 + r], places[k * 6000 + s * 300 + r]);
        }
      }
    // the written description's bubble sorts over the loaded edition
    double keys[15];
    int32_t slots[15];
    for (int s = 0; s < S; ++s)
      for (int r = 0; r < last_course_rows[s]; ++r) {
        for (int k = 0; k < n; ++k) {
          keys[k] = cum[k][s][r];
          slots[k] = k;
        }
        bubble(keys, slots, n);
        // Place p must belong to the school that bubble puts at position p, ties included.
        for (int p = 0; p < n; ++p) ASSERT_EQ(rank_transition_table[slots[p] * 6000 + s * 300 + r], p);
      }
  }
}

// School 0's 360001 s at row 2 outweighs its fast later rows. It is first through row 1, third
// from row 2 on, and stays third through stage 1.
TEST_F(KoukouLastEdition, AMissedRowRanksBehindFromThatRowOn) {
  std::string f = hand_made_file();
  // school 0 misses row 2 of stage 0 (360001 s) and runs the rest fastest
  put<double>(f, school_at(0) + offsetof(koukou_rec, row_times) + 8 * 2, 360001.0);
  put<double>(f, school_at(0) + offsetof(koukou_rec, row_times) + 8 * 300, 1.0);
  qvtest::write_file(path(), f);
  ASSERT_TRUE(koukou_read_last_dat(D, SMALL_PREF));
  koukou_view_tables(koukou_last_view_source(D));
  // Rows 0 and 1 are still tied at 20 s and 40 s, so slot order keeps school 0 first there.
  EXPECT_EQ(rank_transition_table[0 * 6000 + 0 * 300 + 1], 0);
  EXPECT_EQ(rank_transition_table[0 * 6000 + 0 * 300 + 2], 2);
  EXPECT_EQ(rank_transition_table[0 * 6000 + 1 * 300 + 0], 2);
  EXPECT_EQ(rank_transition_table[0 * 6000 + 1 * 300 + 1], 2);
}

}  // namespace
