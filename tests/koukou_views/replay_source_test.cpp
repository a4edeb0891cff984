// The high-school previous edition as the views' source: slots of the loaded
// tables (not the world's ids), the edition's course, names, places and best
// ranks, the replay's titles and texts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "history_fixture.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_replay.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

constexpr int PREF = 3;
constexpr int N = 4;
const koukou_relay_desc& D = koukou_relay_yosenkoukou;
int32_t school(int k) { return PREF + TODOUFUKEN_COUNT * k; }
const int32_t kRows[3] = {12, 10, 15};

// Runner slot of slot k's runner j: the blocks of the file run in reverse slot
// order, so a runner's slot never tells his school.
int runner_slot(int k, int j) { return 15 * (N - 1 - k) + j; }

// An edition of prefecture 3: N schools, slot k school 3 + 47k named "前回校k"
// (the world calls them otherwise), every row of slot k in 18 + 0.1k s, final
// place k. Runner j < 3 of a school runs stage j; slot k's stage runners have
// the 5000 m best 900 - k (slot N-1 fastest), the 1500 m best 250.9 + k.
// Runner slot 15N-1 belongs to school 5, which is not in the field, and says he ran 1区.
void edition_in_tables() {
  std::memset(race_koukou_table, 0, sizeof race_koukou_table);
  std::memset(race_senshu_koukou_table, 0, sizeof race_senshu_koukou_table);
  last_race_year = 6;
  last_race_stage_count = 3;
  std::memset(last_course_rows, 0, sizeof last_course_rows);
  std::memcpy(last_course_rows, kRows, sizeof kRows);
  for (int s = 0; s < MAX_STAGES; ++s)
    for (int r = 0; r < MAX_ROWS; ++r) last_course_elevation[s][r] = s < 3 && r < kRows[s] ? 0.01 * (s + 1) : 0.0;
  last_race_weather = 2;
  last_race_wind = 3;
  for (int32_t& id : last_race_school_list) id = -1;
  for (int k = 0; k < N; ++k) {
    koukou_rec& t = race_koukou_table[k];
    std::snprintf(t.name, NAME_LEN, "前回校%d", k);
    t.todoufuken_id = PREF;
    double total = 0.0;
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < kRows[s]; ++r) {
        t.row_times[s][r] = 18.0 + 0.1 * k;
        total += t.row_times[s][r];
      }
    t.race_place_history[D.krelay].place[0] = k;
    t.race_place_history[D.krelay].total[0] = total;
    last_race_school_list[k] = school(k);
    for (int j = 0; j < 15; ++j) {
      senshu_koukou_rec& x = race_senshu_koukou_table[runner_slot(k, j)];
      std::snprintf(x.name, NAME_LEN, "走者%d_%d", k, j);
      x.koukou_id = school(k);
      x.grade = 1 + j % 3;
      x.best_1500 = 250.9 + k;
      x.best_5000 = 900.0 - k;
      x.best_10000 = NO_BEST_TIME_F;
      x.fatigue = 40 + k;
      for (int g = 0; g < 3; ++g) x.yosenkoukou_stage[g] = NOT_RUN;
      if (j < 3) {
        x.yosenkoukou_stage[x.grade - 1] = j;
        x.yosenkoukou_place[x.grade - 1] = k;
        x.yosenkoukou_time[x.grade - 1] = kRows[j] * (18.0 + 0.1 * k);
        for (int r = 0; r < kRows[j]; ++r) x.stage_times[x.grade - 1][r] = 18.0 + 0.1 * k;
      }
    }
  }
  senshu_koukou_rec& stray = race_senshu_koukou_table[15 * N - 1];
  stray.koukou_id = 5;
  stray.yosenkoukou_stage[stray.grade - 1] = 0;
  koukou_last_schools = N;
}

class KoukouReplaySource : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    edition_in_tables();
    koukou_view_tables(koukou_last_view_source(D));
  }
};

TEST_F(KoukouReplaySource, SlotsAreTheEditionsSchoolsAndRunnersAreFoundByTheirSchool) {
  const relay_view_source s = koukou_last_source(D, PREF);
  ASSERT_EQ(s.team_count, N);
  ASSERT_EQ(s.runner_count, 15 * N);
  ASSERT_EQ(s.stage_count, 3);
  for (int k = 0; k < N; ++k) {
    SCOPED_TRACE(k);
    const view_team& t = s.teams[k];
    char want[16];
    std::snprintf(want, sizeof want, "前回校%d", k);
    EXPECT_STREQ(t.name, want);  // the edition's name, not the world's "高校%04d"
    EXPECT_EQ(t.in_race, 1);
    EXPECT_EQ(t.final_place, k);
    EXPECT_DOUBLE_EQ(t.total, 37 * (18.0 + 0.1 * k));
    EXPECT_EQ(t.row_times, race_koukou_table[k].row_times);
    for (int st = 0; st < 3; ++st) {
      const int j = relay_view_runner(s, k, st);
      ASSERT_EQ(j, runner_slot(k, st));
      const view_runner& r = s.runners[j];
      EXPECT_EQ(r.team, k);
      EXPECT_EQ(r.stage, st);
      EXPECT_EQ(r.place, k);
      EXPECT_DOUBLE_EQ(r.time, kRows[st] * (18.0 + 0.1 * k));
      EXPECT_EQ(r.rows, race_senshu_koukou_table[j].stage_times[r.grade - 1]);
      // bests cut to whole seconds, ranks of the loader's build (exact times)
      EXPECT_EQ(r.best[0], 250 + k);
      EXPECT_EQ(r.best[1], 900 - k);
      EXPECT_EQ(r.best[2], NO_BEST_TIME);
      EXPECT_EQ(r.best_rank[0], k);
      EXPECT_EQ(r.best_rank[1], N - 1 - k);
      EXPECT_EQ(r.fatigue, 40 + k);
      EXPECT_EQ(start_fatigue(s, r), 40 + k);  // as the file holds it
    }
    EXPECT_EQ(relay_view_runner(s, k, 3), -1);
  }
  // a runner of a school outside the field is nobody's
  EXPECT_EQ(s.runners[15 * N - 1].team, -1);
  EXPECT_EQ(s.runners[15 * N - 1].stage, NOT_RUN);
}

TEST_F(KoukouReplaySource, CourseDateAndTextsAreTheEditions) {
  last_race_weather = 4;
  const relay_view_source s = koukou_last_source(D, PREF);
  EXPECT_EQ(s.rows, last_course_rows);
  EXPECT_EQ(s.elevation, last_course_elevation);
  EXPECT_EQ(s.year, 6);
  EXPECT_EQ(s.weather, 4);
  EXPECT_EQ(s.wind, 3);
  EXPECT_STREQ(s.end_label, "イベント終了＞＞");
  EXPECT_EQ(s.records, nullptr);
  EXPECT_EQ(s.fatigue_to_subtract, 0);
  EXPECT_EQ(s.seed_places, 0);
  EXPECT_EQ(s.finish_spot_base, N + 1);
  EXPECT_EQ(s.race_code, 0);
  EXPECT_EQ(s.slots->capacity, VIEW_TEAM_SLOTS);
  EXPECT_EQ(s.models, koukou_runner_model);

  struct title_case {
    const koukou_relay_desc* d;
    int index;
    const char* title;
  } cases[] = {
      {&koukou_relay_yosenkoukou, 3, "%d年高校駅伝県03予選"},
      {&koukou_relay_tikutaikai, 1, "%d年高校駅伝地区01地区大会"},
      {&koukou_relay_ekidenkoukou, 0, "%d年全国高校駅伝"},
      {&koukou_relay_ekidenima, 0, "%d年春の高校居間駅伝"},
  };
  for (const title_case& c : cases) EXPECT_STREQ(koukou_last_source(*c.d, c.index).title, c.title);
  // an area name with a '%' stays text
  std::strcpy(todoufuken_table[7].name, "50%県");
  char shown[64];
  std::snprintf(shown, sizeof shown, koukou_last_source(D, 7).title, 6);
  EXPECT_EQ(std::string(shown), std::string("6年高校駅伝50%県予選"));
}

TEST_F(KoukouReplaySource, PlayerSlotIsHisSchoolsSlotOrNone) {
  player_koukou = school(2);
  EXPECT_EQ(koukou_last_source(D, PREF).player_team, 2);
  player_koukou = 5;  // not in this edition
  EXPECT_EQ(koukou_last_source(D, PREF).player_team, -1);
}

TEST_F(KoukouReplaySource, ViewStateStandsFinishedSchoolsPastTheFinishInFinalOrder) {
  const relay_view_source s = koukou_last_source(D, PREF);
  const view_slots& v = *s.slots;
  relay_view_state(s, 0.0, true);
  for (int k = 0; k < N; ++k) {
    EXPECT_EQ(v.order[k], k);
    EXPECT_EQ(v.place_now[k], k);
    EXPECT_EQ(v.stage_now[k], 0);
  }
  relay_view_state(s, 360000.0, true);
  EXPECT_EQ(*v.finished_count, N);
  for (int k = 0; k < N; ++k) {
    EXPECT_EQ(v.finished[k], 1);
    EXPECT_EQ(v.place_now[k], k);
    EXPECT_DOUBLE_EQ(v.distance[k], 3700.0 + (N + 1 - k) * 10.0);
  }
}

}  // namespace
