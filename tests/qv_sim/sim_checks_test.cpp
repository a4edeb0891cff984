// qv-sim's own checks: a sound small world passes, and each kind of broken
// invariant is caught and named; the folder preparation never empties a
// folder that qv-sim did not make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "season_world.h"
#include "sim_checks.h"
#include "sim_files.h"
#include "test_support.h"
#include "world/game_state.h"
#include "world/save_load.h"
#include "world/world_tables.h"

namespace fs = std::filesystem;

namespace {

// The records the fault cases touch, kept off the stack.
struct touched_records {
  senshu_univ_rec univ_runner[2];
  senshu_koukou_rec koukou_runner;
  senshu_koukou_rec era;
  univ_rec univ;
  koukou_rec koukou;
};

class SimWorldChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    season_world_build(4242);
    for (int p = 0; p < TODOUFUKEN_COUNT; ++p) std::snprintf(todoufuken_table[p].name, NAME_LEN, "県%02d", p);
    for (int t = 0; t < TIKU_COUNT; ++t) std::snprintf(tiku_table[t].name, NAME_LEN, "地区%02d", t);
    next_tsuusan_id = SENSHU_UNIV_COUNT;
    // four divisions of ten; the qualifier's first seven and the seeded run the November ekiden
    for (int u = 0; u < UNIV_COUNT; ++u) {
      game_flags[GF_TAIKOUSEN_DIVISION + u] = u % 4 + 1;
      const int32_t place = u < 8 ? NOT_RUN : u - 8;
      univ_table[u].race_place_history[URACE_YOSEN11].place[0] = place;
      univ_table[u].in_ekiden11 = place < 7 ? 1 : 0;
      const int32_t newyear = u >= 30 ? NOT_RUN : u;
      univ_table[u].race_place_history[URACE_YOSEN01].place[0] = newyear;
      univ_table[u].in_ekiden01 = newyear < 10 ? 1 : 0;
    }
    // before the year's high-school relays
    for (int k = 0; k < KOUKOU_COUNT; ++k)
      for (int kind : {KRELAY_YOSENKOUKOU, KRELAY_EKIDENKOUKOU, KRELAY_EKIDENIMA})
        koukou_table[k].race_place_history[kind].place[0] = NOT_RUN;
  }
  void SetUp() override {
    saved = std::make_unique<touched_records>();
    std::memcpy(saved->univ_runner, &senshu_univ_table[5], sizeof saved->univ_runner);
    std::memcpy(&saved->koukou_runner, &senshu_koukou_table[7], sizeof saved->koukou_runner);
    std::memcpy(&saved->era, &senshu_univ_koukou_era_table[5], sizeof saved->era);
    std::memcpy(&saved->univ, &univ_table[3], sizeof saved->univ);
    std::memcpy(&saved->koukou, &koukou_table[9], sizeof saved->koukou);
  }
  void TearDown() override {
    std::memcpy(&senshu_univ_table[5], saved->univ_runner, sizeof saved->univ_runner);
    std::memcpy(&senshu_koukou_table[7], &saved->koukou_runner, sizeof saved->koukou_runner);
    std::memcpy(&senshu_univ_koukou_era_table[5], &saved->era, sizeof saved->era);
    std::memcpy(&univ_table[3], &saved->univ, sizeof saved->univ);
    std::memcpy(&koukou_table[9], &saved->koukou, sizeof saved->koukou);
  }
  std::unique_ptr<touched_records> saved;
};

TEST_F(SimWorldChecks, SoundWorldPasses) { EXPECT_EQ(sim_check_world(), ""); }

TEST_F(SimWorldChecks, EachBrokenInvariantIsNamed) {
  struct fault {
    const char* what;
    std::function<void()> apply;
    const char* named;
  };
  const double nan = std::nan("");
  const fault faults[] = {
      {"grade out of range", [] { senshu_univ_table[5].grade = 5; }, "university runner 5: grade 5 outside 1..4"},
      {"team of eleven", [] { senshu_univ_table[5].univ_id = (senshu_univ_table[5].univ_id + 1) % UNIV_COUNT; },
       "team size: university"},
      {"NaN curve", [nan] { senshu_univ_table[6].curve_b = nan; }, "university runner 6: time curve not finite"},
      {"negative race time", [] { senshu_univ_table[5].race_history[URACE_EKIDEN10].time[1] = -3.0; },
       "university runner 5: race 1 time of year 2 is -3"},
      {"running id twice", [] { senshu_univ_table[6].tsuusan_id = senshu_univ_table[5].tsuusan_id; },
       "running id 5 used twice"},
      {"school id out of range", [] { senshu_koukou_table[7].koukou_id = KOUKOU_COUNT; },
       "high-school runner 7: school id 1741"},
      {"cut name", [] { std::memcpy(senshu_koukou_table[7].name, "走\x81", 4); },
       "high-school runner 7: name is not valid CP932"},
      {"unterminated name", [] { std::memset(senshu_koukou_table[7].name, 'a', NAME_LEN); },
       "high-school runner 7: name is not valid CP932"},
      {"infinite best", [] { senshu_koukou_table[7].best_10000 = INFINITY; }, "high-school runner 7: best time 3"},
      {"NaN relay total", [nan] { univ_table[3].race_place_history[2].total[40] = nan; },
       "university 3: race 2 total of edition 40"},
      {"high-school era of a graduate without a name",
       [] {
         senshu_univ_koukou_era_table[5].koukou_id = 3;
         senshu_univ_koukou_era_table[5].name[0] = '\0';
       },
       "university runner 5: high-school era name"},
      {"fame above the ceiling", [] { koukou_table[9].meisei = 2147483000; }, "high school 9: fame 2147483000"},
      {"a division of eleven", [] { game_flags[GF_TAIKOUSEN_DIVISION + 3] = 1; }, "league: the divisions"},
      {"eighth of the qualifier in the ekiden", [] { univ_table[15].in_ekiden11 = 1; },
       "university 15: in_ekiden11 1 after qualifier place 7"},
      {"a seeded university left out", [] { univ_table[2].in_ekiden11 = 0; },
       "university 2: in_ekiden11 0 after qualifier place -1"},
      {"the New-Year qualifier's eleventh in the relay", [] { univ_table[10].in_ekiden01 = 1; },
       "university 10: in_ekiden01 1 after qualifier place 10"},
  };
  for (const fault& f : faults) {
    f.apply();
    std::string found = sim_check_world();
    EXPECT_NE(found.find(f.named), std::string::npos) << f.what << ": got \"" << found << "\"";
    TearDown();
    game_flags[GF_TAIKOUSEN_DIVISION + 3] = 4;
    univ_table[15].in_ekiden11 = 0;
    univ_table[2].in_ekiden11 = 1;
    univ_table[10].in_ekiden01 = 0;
  }
  EXPECT_EQ(sim_check_world(), "");
}

// Before a game's first qualifier of a kind nobody has a place in it and only
// the new game's seeds run the relay: the flags are not judged by the places
// (a watch of October of year 1 stops there). Once anyone has a place, they are.
TEST_F(SimWorldChecks, UniversityFlagsBeforeTheFirstQualifier) {
  for (const int kind : {URACE_YOSEN11, URACE_YOSEN01}) {
    SCOPED_TRACE(kind);
    int32_t places[UNIV_COUNT], in[UNIV_COUNT];
    auto in_flag = [kind](int u) -> int32_t& {
      return kind == URACE_YOSEN11 ? univ_table[u].in_ekiden11 : univ_table[u].in_ekiden01;
    };
    for (int u = 0; u < UNIV_COUNT; ++u) {
      places[u] = univ_table[u].race_place_history[kind].place[0];
      in[u] = in_flag(u);
      univ_table[u].race_place_history[kind].place[0] = NOT_RUN;
      in_flag(u) = u < 10 ? 1 : 0;  // the new game's seeds
    }
    EXPECT_EQ(sim_check_world(), "");
    univ_table[20].race_place_history[kind].place[0] = 0;  // the qualifier has run
    EXPECT_NE(sim_check_world().find("university 10: "), std::string::npos);
    for (int u = 0; u < UNIV_COUNT; ++u) {
      univ_table[u].race_place_history[kind].place[0] = places[u];
      in_flag(u) = in[u];
    }
  }
  EXPECT_EQ(sim_check_world(), "");
}

// A high-school meet that could not run this year (a damaged course) leaves
// an earlier year's places and sends nobody on: the check takes it as not run,
// and still checks a meet that ran.
TEST_F(SimWorldChecks, SkippedHighSchoolMeetsKeepEarlierPlaces) {
  struct school_state {
    int id;
    int32_t qualifier, national, in_national, in_regional;
    double total;
  };
  std::vector<school_state> kept;
  for (int k = 0, place = 0; k < KOUKOU_COUNT; ++k) {
    koukou_rec& t = koukou_table[k];
    kept.push_back({k, t.race_place_history[KRELAY_YOSENKOUKOU].place[0],
                    t.race_place_history[KRELAY_EKIDENKOUKOU].place[0], t.in_ekidenkoukou, t.in_tikutaikai,
                    t.race_place_history[KRELAY_YOSENKOUKOU].total[0]});
    t.in_ekidenkoukou = t.in_tikutaikai = 0;
    if (t.todoufuken_id != 0) continue;
    // prefecture 0's qualifier as it ran: places by total, the winner on, the first six to the region
    t.race_place_history[KRELAY_YOSENKOUKOU].place[0] = place;
    t.race_place_history[KRELAY_YOSENKOUKOU].total[0] = 7200.0 + place;
    t.in_ekidenkoukou = place == 0;
    t.in_tikutaikai = place < 6;
    ++place;
  }
  auto school_of_place = [](int place) {
    for (int k = 0; k < KOUKOU_COUNT; ++k)
      if (koukou_table[k].todoufuken_id == 0 && koukou_table[k].race_place_history[KRELAY_YOSENKOUKOU].place[0] == place)
        return k;
    return -1;
  };
  EXPECT_EQ(sim_check_world(), "");
  koukou_table[school_of_place(3)].in_tikutaikai = 0;  // a meet that ran is still checked
  EXPECT_NE(sim_check_world().find("prefectural qualifier 0: school"), std::string::npos);
  for (int k = 0; k < KOUKOU_COUNT; ++k) koukou_table[k].in_ekidenkoukou = koukou_table[k].in_tikutaikai = 0;
  EXPECT_EQ(sim_check_world(), "");  // skipped: last year's places, nobody sent on
  // the national meet skipped too: its places are last year's, nobody flagged
  koukou_table[school_of_place(0)].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 4;
  EXPECT_EQ(sim_check_world(), "");
  koukou_table[school_of_place(0)].in_ekidenkoukou = 1;  // a flag left standing: run, and checked
  EXPECT_NE(sim_check_world().find("prefectural qualifier 0: school"), std::string::npos);
  for (const school_state& st : kept) {
    koukou_rec& t = koukou_table[st.id];
    t.race_place_history[KRELAY_YOSENKOUKOU].place[0] = st.qualifier;
    t.race_place_history[KRELAY_YOSENKOUKOU].total[0] = st.total;
    t.race_place_history[KRELAY_EKIDENKOUKOU].place[0] = st.national;
    t.in_ekidenkoukou = st.in_national;
    t.in_tikutaikai = st.in_regional;
  }
  EXPECT_EQ(sim_check_world(), "");
}

// A high-school season played on the flags as the game keeps them: the
// prefectural qualifiers set the national flag (winners) and the regional flag
// (first six) afresh, the regional meets add one representative a region to
// the national field, the national meet places that field and draws its
// targets. Each season orders the schools by a key of its own.
struct koukou_season {
  static void qualifiers(int season) {
    std::vector<std::pair<int, int>> order;  // (key, school)
    for (int k = 0; k < KOUKOU_COUNT; ++k) order.push_back({(k * 7 + season * 13) % 101, k});
    std::stable_sort(order.begin(), order.end());
    int placed[TODOUFUKEN_COUNT] = {};
    for (const auto& [key, k] : order) {
      koukou_rec& t = koukou_table[k];
      const int place = placed[t.todoufuken_id]++;
      t.race_place_history[KRELAY_YOSENKOUKOU].place[0] = place;
      t.race_place_history[KRELAY_YOSENKOUKOU].total[0] = 7200.0 + place;
      t.in_ekidenkoukou = place == 0;
      t.in_tikutaikai = place < 6;
    }
  }
  // the best school of each region's field not yet in the national field
  static void regionals() {
    for (int k = 0; k < KOUKOU_COUNT; ++k) koukou_table[k].tiku_representative = 0;
    for (int region = 0; region < TIKU_COUNT; ++region) {
      int best = -1;
      for (int k = 0; k < KOUKOU_COUNT; ++k) {
        const koukou_rec& t = koukou_table[k];
        if (todoufuken_table[t.todoufuken_id].tiku_id != region || t.in_tikutaikai != 1 || t.in_ekidenkoukou == 1)
          continue;
        if (best < 0 || t.race_place_history[KRELAY_YOSENKOUKOU].total[0] <
                            koukou_table[best].race_place_history[KRELAY_YOSENKOUKOU].total[0])
          best = k;
      }
      if (best >= 0) koukou_table[best].in_ekidenkoukou = koukou_table[best].tiku_representative = 1;
    }
  }
  static void national(int season) {
    std::vector<std::pair<int, int>> field;
    for (int k = 0; k < KOUKOU_COUNT; ++k) {
      koukou_rec& t = koukou_table[k];
      t.race_place_history[KRELAY_EKIDENKOUKOU].place[0] = NOT_RUN;
      t.target_place = 7;
      if (t.in_ekidenkoukou == 1) field.push_back({(k * 11 + season) % 53, k});
    }
    std::stable_sort(field.begin(), field.end());
    for (size_t i = 0; i < field.size(); ++i) {
      koukou_rec& t = koukou_table[field[i].second];
      const int place = static_cast<int>(i);
      t.race_place_history[KRELAY_EKIDENKOUKOU].place[0] = place;
      t.race_place_history[KRELAY_EKIDENKOUKOU].total[0] = 7000.0 + place;
      if (place < 7) t.target_place = std::max(0, place - 1 - place % 3);
    }
  }
};

// From the prefectural qualifiers to the national meet the flags name the new
// season's field while the national places are the last meet's: the check
// holds at every step of the season, and still names a flag or a place no
// step gives.
TEST_F(SimWorldChecks, HighSchoolFlagsAndNationalPlacesHoldAtEveryDate) {
  const std::vector<koukou_rec> kept(koukou_table, koukou_table + KOUKOU_COUNT);
  const int32_t month = game_month, day = game_day;
  int32_t regions[TODOUFUKEN_COUNT];
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    regions[p] = todoufuken_table[p].tiku_id;
    todoufuken_table[p].tiku_id = p % TIKU_COUNT;
  }
  struct step {
    int month, day;
    std::function<void()> play;
  };
  const step season[] = {
      {12, 25, [] { koukou_season::qualifiers(1), koukou_season::regionals(), koukou_season::national(1); }},
      {11, 5, [] { koukou_season::qualifiers(2); }},  // last year's representatives and places stand
      {12, 5, [] { koukou_season::regionals(); }},    // the new field, last year's places
      {12, 25, [] { koukou_season::national(2); }},
  };
  for (const step& st : season) {
    st.play();
    game_month = st.month;
    game_day = st.day;
    EXPECT_EQ(sim_check_world(), "") << "on " << st.month << "/" << st.day;
  }

  // the flags apart again (after the qualifiers), then one fault at a time
  koukou_season::qualifiers(3);
  const std::vector<koukou_rec> sound(koukou_table, koukou_table + KOUKOU_COUNT);
  // the first school `pick` takes; the school of a national place
  auto school = [](const std::function<bool(const koukou_rec&)>& pick) -> koukou_rec& {
    for (int k = 0; k < KOUKOU_COUNT; ++k)
      if (pick(koukou_table[k])) return koukou_table[k];
    return koukou_table[0];
  };
  auto qualifier_place = [](const koukou_rec& t) { return t.race_place_history[KRELAY_YOSENKOUKOU].place[0]; };
  auto national = [&](int32_t place) -> koukou_rec& {
    return school([place](const koukou_rec& t) { return t.race_place_history[KRELAY_EKIDENKOUKOU].place[0] == place; });
  };
  struct fault {
    const char* what;
    std::function<void()> apply;
    const char* named;
  };
  const fault faults[] = {
      {"the national flag for a third place",
       [&] {
         school([&](const koukou_rec& t) { return qualifier_place(t) == 2 && t.tiku_representative == 0; })
             .in_ekidenkoukou = 1;
       },
       "national flag without a qualifier win or a regional representation"},
      {"a representative from outside the regional field",
       [&] {
         koukou_rec& t = school([&](const koukou_rec& t) { return qualifier_place(t) == 7; });
         t.in_ekidenkoukou = t.tiku_representative = 1;
       },
       "national flag without a qualifier win or a regional representation"},
      {"a second representative of a region",
       [&] {
         const koukou_rec& rep = school([](const koukou_rec& t) { return t.tiku_representative == 1; });
         const int32_t region = todoufuken_table[rep.todoufuken_id].tiku_id;
         school([&](const koukou_rec& t) {
           return &t != &rep && todoufuken_table[t.todoufuken_id].tiku_id == region;
         }).tiku_representative = 1;
       },
       "a second regional representative"},
      {"two schools on one national place",
       [&] {
         koukou_rec& t = national(NOT_RUN);
         t.race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 3;
         t.target_place = 0;
       },
       "national meet: place 4 of school"},
      {"the national winner slower than the second",
       [&] { national(0).race_place_history[KRELAY_EKIDENKOUKOU].total[0] = 7001.5; },
       "national meet: place 2 is ahead of a faster total"},
      {"the winner aiming lower", [&] { national(0).target_place = 2; }, "national meet: place 1 has target 2"},
      {"the fifth aiming at its own place", [&] { national(4).target_place = 4; }, "national meet: place 5 has target 4"},
      {"the tenth with a target", [&] { national(9).target_place = 5; }, "national meet: place 10 has target 5"},
  };
  EXPECT_EQ(sim_check_world(), "");
  for (const fault& f : faults) {
    f.apply();
    const std::string found = sim_check_world();
    EXPECT_NE(found.find(f.named), std::string::npos) << f.what << ": got \"" << found << "\"";
    std::copy(sound.begin(), sound.end(), koukou_table);
  }

  std::copy(kept.begin(), kept.end(), koukou_table);
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) todoufuken_table[p].tiku_id = regions[p];
  game_month = month;
  game_day = day;
  EXPECT_EQ(sim_check_world(), "");
}

// Bests compared from one yearly check to the next, only while the slot holds
// the same runner.
TEST_F(SimWorldChecks, BestsNeverGetWorseForTheSameRunner) {
  struct step {
    const char* what;
    int32_t grade_before;
    std::function<void(senshu_koukou_rec&)> apply;
    const char* named;  // "" when the check must pass
  };
  const step steps[] = {
      {"faster in the same year", 1, [](senshu_koukou_rec& r) { r.best_5000 -= 3; }, ""},
      {"faster a year on", 2, [](senshu_koukou_rec& r) { r.grade = 3, r.best_10000 -= 10; }, ""},
      {"slower in the same year", 2, [](senshu_koukou_rec& r) { r.best_5000 += 0.5; }, "5000 m best got worse"},
      {"slower a year on", 1, [](senshu_koukou_rec& r) { r.grade = 2, r.best_1500 += 1; }, "1500 m best got worse"},
      {"10000 m slower", 3, [](senshu_koukou_rec& r) { r.best_10000 += 1; }, "10000 m best got worse"},
      {"new entrant in a graduate's slot", 3,
       [](senshu_koukou_rec& r) { r.grade = 1, r.best_5000 += 60, std::memcpy(r.name, "新入生", 7); }, ""},
      {"new entrant of another school", 3, [](senshu_koukou_rec& r) { r.grade = 1, r.koukou_id ^= 1, r.best_1500 += 9; },
       ""},
      {"two years on is not the same runner", 1, [](senshu_koukou_rec& r) { r.grade = 3, r.best_5000 += 9; }, ""},
  };
  for (const step& s : steps) {
    std::memcpy(&senshu_koukou_table[7], &saved->koukou_runner, sizeof saved->koukou_runner);
    senshu_koukou_table[7].grade = s.grade_before;
    sim_koukou_bests last;
    EXPECT_EQ(sim_check_koukou_bests(last), "") << s.what;  // the first check only records
    ASSERT_EQ(last.size(), static_cast<size_t>(SENSHU_KOUKOU_COUNT));
    s.apply(senshu_koukou_table[7]);
    const std::string broken = sim_check_koukou_bests(last);
    if (*s.named == 0) {
      EXPECT_EQ(broken, "") << s.what;
    } else {
      EXPECT_NE(broken.find("high-school runner 7 "), std::string::npos) << s.what << ": " << broken;
      EXPECT_NE(broken.find(s.named), std::string::npos) << s.what << ": " << broken;
    }
    EXPECT_EQ(sim_check_koukou_bests(last), "") << s.what << ": the slower best is now the one compared with";
  }
}

std::vector<sim_file> save_listing() {
  std::vector<sim_file> files;
  for (int k = 0; k < SAVE_FILE_COUNT; ++k) files.push_back(sim_file{save_file_path(k), save_file_size(k)});
  return files;
}

TEST(SimFileChecks, LogsWholeLinesAndSavesExact) {
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  std::vector<sim_file> files = save_listing();
  files.push_back({"data/tenki/n_s_univ12.dat", 113 * 40});
  files.push_back({"data/kako/nenpyou_koukou3.dat", 0});
  files.push_back({"data/tenki/tenki.dat", 20 * 36});
  files.push_back({"data/kako/ekiden01/last.dat", 13097141});  // not a line file
  files.push_back({"data/kako/yosen11/last.dat", 88439540});   // the full form
  files.push_back({"data/kako/yosen01/last.dat", 21707700});   // the compact form
  EXPECT_EQ(sim_check_files(files, true), "");

  struct fault {
    sim_file file;
    const char* named;
  };
  const fault faults[] = {
      {{"data/tenki/n_s_koukou26114.dat", 113 * 3 + 50}, "data/tenki/n_s_koukou26114.dat: 389 bytes"},
      {{"data/kantokukeireki.dat", 112}, "data/kantokukeireki.dat: 112 bytes"},
      {{"data/kako/nenpyou_ekiden.dat", 1}, "data/kako/nenpyou_ekiden.dat"},
      {{"data/tenki/tenki.dat", 21}, "weather records"},
      {{"data/r/r.dat", 72540 + 4}, "graduate records"},
      {{"save/save2.dat.tmp", 10}, "temporary save"},
      {{"data/kako/yosen11/last.dat", 16110836 + 1}, "data/kako/yosen11/last.dat: 16110837 bytes"},
      {{"data/kako/half03/last.dat", 21707700}, "data/kako/half03/last.dat: 21707700 bytes"},
  };
  for (const fault& f : faults) {
    std::vector<sim_file> broken = files;
    broken.push_back(f.file);
    EXPECT_NE(sim_check_files(broken, true).find(f.named), std::string::npos) << f.file.path;
  }

  std::vector<sim_file> short_save = files;
  short_save[SAVE_FILE_SAVE2].size -= 1;
  EXPECT_NE(sim_check_files(short_save, true).find(std::string("save file ") + save_file_path(SAVE_FILE_SAVE2)),
            std::string::npos);
  std::vector<sim_file> no_save(files.begin() + SAVE_FILE_COUNT, files.end());
  EXPECT_NE(sim_check_files(no_save, true).find("is missing"), std::string::npos);
  EXPECT_EQ(sim_check_files(no_save, false), "");
}

// A scratch area under /dev/shm (else the temporary folder).
struct scratch : qvtest::temp_dir {
  fs::path root{path()};
  scratch() : temp_dir("qv_sim_prep") {}
};

TEST(SimFolder, TakesNewEmptyOrOwnFoldersOnly) {
  scratch s;
  fs::path data = s.root / "gamedata";
  qvtest::write_file(data / "data/name/name_univ.txt", "u\r\n");
  qvtest::write_file(data / "settei/windowmode.dat", std::string(1, '\0'));
  std::string error;

  // A new folder: created and filled.
  fs::path fresh = s.root / "a/b";
  ASSERT_TRUE(sim_prepare_folder(fresh.string(), data.string(), error)) << error;
  EXPECT_TRUE(fs::exists(fresh / "data/name/name_univ.txt"));
  EXPECT_TRUE(fs::exists(fresh / SIM_MARK_FILE));
  // Its listing leaves out qv-sim's own mark.
  std::vector<sim_file> listed = sim_list_files(fresh.string());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].path, "data/name/name_univ.txt");
  EXPECT_EQ(listed[1].path, "settei/windowmode.dat");

  // A previous run's folder: emptied, then filled again.
  qvtest::write_file(fresh / "save/save.dat", "old");
  ASSERT_TRUE(sim_prepare_folder(fresh.string(), data.string(), error)) << error;
  EXPECT_FALSE(fs::exists(fresh / "save/save.dat"));
  EXPECT_TRUE(fs::exists(fresh / "settei/windowmode.dat"));

  // An empty folder is taken.
  fs::create_directories(s.root / "empty");
  EXPECT_TRUE(sim_prepare_folder((s.root / "empty").string(), data.string(), error)) << error;

  // A folder with anything else in it, or a plain file, is refused untouched.
  fs::path foreign = s.root / "mine";
  qvtest::write_file(foreign / "notes.txt", "keep me");
  EXPECT_FALSE(sim_prepare_folder(foreign.string(), data.string(), error));
  EXPECT_NE(error.find("did not make"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(foreign / "notes.txt"));
  EXPECT_FALSE(fs::exists(foreign / "data"));
  EXPECT_FALSE(sim_prepare_folder((foreign / "notes.txt").string(), data.string(), error));

  // Game data without the name lists is refused before anything is made.
  EXPECT_FALSE(sim_prepare_folder((s.root / "c").string(), (s.root / "nothing").string(), error));
  EXPECT_FALSE(fs::exists(s.root / "c"));
}

TEST(SimFolder, ChangedFilesCountNewAndRewrittenOnes) {
  std::vector<sim_file> before = {{"a", 10, 1, 100}, {"b", 10, 2, 100}, {"c", 10, 3, 100}};
  std::vector<sim_file> after = {{"a", 10, 1, 100}, {"b", 20, 2, 200}, {"c", 10, 9, 100}, {"d", 0, 4, 300}};
  EXPECT_EQ(sim_changed_files(before, after), 3);  // b appended, c replaced by a rename, d new
}

}  // namespace
