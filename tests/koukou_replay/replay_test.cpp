// The replays of the high-school previous editions: the edition as the views'
// source (slots of the loaded tables, not the world's ids; the edition's
// course, names, places and best ranks; the replay's titles and texts), and
// the replay row of the playback loop as a player uses it from the page.
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "history_fixture.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_replay/koukou_last_race.h"
#include "koukou_replay/koukou_replay.h"
#include "race_view/last_race_page.h"
#include "race_view/race_view.h"
#include "world/unicolor.h"
#include "world/world.h"

namespace {

constexpr int PREF = 3;
constexpr int N = 4;
const koukou_relay_desc& D = koukou_relay_yosenkoukou;
int32_t school(int k) { return PREF + TODOUFUKEN_COUNT * k; }
const int32_t kRows[3] = {12, 10, 15};
int32_t g_rows[3] = {12, 10, 15};  // the edition's course: kRows unless a test says otherwise

// Runner slot of slot k's runner j: the blocks of the file run in reverse slot
// order, so a runner's slot never tells his school.
int runner_slot(int k, int j) { return 15 * (N - 1 - k) + j; }

// An edition of prefecture 3: N schools, slot k school 3 + 47k named "前回校k"
// (the world calls them otherwise), every row of slot k in 18 + 0.1k s, final
// place k. Runner j < 3 of a school runs stage j; slot k's stage runners have
// the 5000 m best 900 - k (slot N-1 fastest), the 1500 m best 250.9 + k.
// With `stray`, runner slot 15N-1 belongs to school 5, which is not in the
// field, and says he ran 1区 (the file's checks refuse such a file).
void edition_in_tables(bool stray) {
  std::memset(race_koukou_table, 0, sizeof race_koukou_table);
  std::memset(race_senshu_koukou_table, 0, sizeof race_senshu_koukou_table);
  last_race_year = 6;
  last_race_stage_count = 3;
  std::memset(last_course_rows, 0, sizeof last_course_rows);
  std::memcpy(last_course_rows, g_rows, sizeof g_rows);
  for (int s = 0; s < MAX_STAGES; ++s)
    for (int r = 0; r < MAX_ROWS; ++r) last_course_elevation[s][r] = s < 3 && r < g_rows[s] ? 0.01 * (s + 1) : 0.0;
  last_race_weather = 2;
  last_race_wind = 3;
  for (int32_t& id : last_race_school_list) id = -1;
  for (int k = 0; k < N; ++k) {
    koukou_rec& t = race_koukou_table[k];
    std::snprintf(t.name, NAME_LEN, "前回校%d", k);
    t.todoufuken_id = PREF;
    double total = 0.0;
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < g_rows[s]; ++r) {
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
        x.yosenkoukou_time[x.grade - 1] = g_rows[j] * (18.0 + 0.1 * k);
        for (int r = 0; r < g_rows[j]; ++r) x.stage_times[x.grade - 1][r] = 18.0 + 0.1 * k;
      }
    }
  }
  for (int i = 0; i < 15 * N; ++i) last_race_runner_list[i] = 1000 + i;
  if (stray) {
    senshu_koukou_rec& x = race_senshu_koukou_table[15 * N - 1];
    x.koukou_id = 5;
    x.yosenkoukou_stage[x.grade - 1] = 0;
  }
  koukou_last_schools = N;
}

class KoukouReplaySource : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    std::memcpy(g_rows, kRows, sizeof kRows);
    edition_in_tables(true);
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

// ---- the replay row, from the page -------------------------------------------------------

using namespace kit_headless;

// The edition of prefecture 3 as its file, the page opened from it and VTR再生
// clicked; figures for the N slots, the player's school in slot 2.
class KoukouReplayLoop : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    dir.reset();
    dir = std::make_unique<qvtest::game_dir>("qv_kreplay", std::initializer_list<const char*>{}, true);
    for (int k = 0; k < N; ++k) koukou_runner_model[k] = model_load("mmd/test00.pmx");
    for (int s = 0; s < KOUKOU_COUNT; ++s) {
      unicolor_koukou[UC_R1][s] = (3 * s) % 256;
      unicolor_koukou[UC_B1][s] = (7 * s) % 256;
      unicolor_koukou[UC_R2][s] = 255 - (3 * s) % 256;
      unicolor_koukou[UC_B2][s] = 255 - (7 * s) % 256;
    }
    std::memcpy(g_rows, kRows, sizeof kRows);
    edition_in_tables(false);
    write_last_edition_file("data/kako/yosenkoukou/last3.dat");
    player_koukou = school(2);
    replay_prepared = 0;
    replay_step = 1.0;
    replay_speed_level = 0;
    last_view_mode = 0;
  }
  void TearDown() override {
    for (int k = 0; k < N; ++k) {
      if (koukou_runner_model[k] >= 0) model_free(koukou_runner_model[k]);
      koukou_runner_model[k] = -1;
    }
    HistoryTest::TearDown();
  }
  // The page, then VTR再生 and the replay's first picture.
  static void open_replay() {
    wait_text("高校名をクリックで概要表示");
    click(605, 5);
    wait_text("年高校駅伝県03予選");
  }
  // Enter back to the page, 戻る out of it.
  static void leave() {
    key(DIK_RETURN);
    wait_text("高校名をクリックで概要表示");
    click(220, 5);
  }
  void play(const std::function<void()>& script) {
    open_replay();
    script();
    leave();
    run([] { yosenkoukou_last_race(PREF); });
    EXPECT_EQ(game_mode, MODE_RUNNING);
  }
};

// Keys pressed in order and released in reverse: the last one is down for one pass.
void hold_together(std::initializer_list<int> keys) {
  for (int k : keys) key_down(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) key_up(*k);
}

// Slot k's figure in school k's colours.
void expect_edition_colours() {
  for (int k = 0; k < N; ++k) {
    kit_fcolor dif{}, spe{}, amb{};
    ASSERT_EQ(model_material(koukou_runner_model[k], 1, &dif, &spe, &amb), 0);
    EXPECT_FLOAT_EQ(spe.r, (3 * school(k)) % 256 / 255.1f) << "slot " << k;
    EXPECT_FLOAT_EQ(amb.b, (7 * school(k)) % 256 / 255.1f * 0.25f) << "slot " << k;
    ASSERT_EQ(model_material(koukou_runner_model[k], 2, &dif, &spe, &amb), 0);
    EXPECT_FLOAT_EQ(dif.r, (255 - (3 * school(k)) % 256) / 255.1f * 0.5f) << "slot " << k;
  }
}

TEST_F(KoukouReplayLoop, EnterEndsWithoutQuestionReopeningResumesLeavingThePageStartsAfresh) {
  static double ended_at = 0.0;
  camera_rank = 170;  // left by a view of a larger field
  camera_team = -1;
  play([] {
    call([] {
      EXPECT_EQ(replay_time, 0.0);
      EXPECT_EQ(replay_paused, 1);
      EXPECT_EQ(camera_rank, -1);
      EXPECT_EQ(camera_team, 2);  // the player's school
      EXPECT_EQ(topdown_side, 0);
      expect_edition_colours();
    });
    wait_text("SPACEキーでスタート");
    key(DIK_SPACE);
    wait_pumps(30);
    key(DIK_RETURN);
    wait_text("高校名をクリックで概要表示");
    call([] {
      ended_at = replay_time;
      EXPECT_GT(ended_at, 0.0);
      EXPECT_EQ(replay_prepared, 1);
    });
    click(605, 5);  // again from the same visit: where it stood, running
    wait_text("年高校駅伝県03予選");
    call([] {
      EXPECT_GE(replay_time, ended_at);
      EXPECT_EQ(replay_paused, 0);
    });
  });
  EXPECT_FALSE(saw_text("本当にイベントを終了してよろしいですか？"));
  EXPECT_EQ(replay_prepared, 0);
  // another visit: the colours scribbled over by another view are set again
  for (int k = 0; k < N; ++k) model_diffuse(koukou_runner_model[k], 2, float_color(0, 0, 0, 1));
  topdown_side = 7;
  play([] {
    call([] {
      EXPECT_EQ(replay_time, 0.0);
      EXPECT_EQ(replay_paused, 1);
      EXPECT_EQ(topdown_side, 0);
      expect_edition_colours();
    });
  });
}

TEST_F(KoukouReplayLoop, CameraRingAndYWithoutThePlayersSchool) {
  player_koukou = 5;  // not in the edition
  play([] {
    call([] {
      EXPECT_EQ(camera_rank, 0);
      EXPECT_EQ(camera_team, -1);
    });
    key(DIK_2);  // place 2
    wait_pumps(2);
    call([] { EXPECT_EQ(camera_rank, 1); });
    for (int i = 0; i < 2; ++i) key(DIK_2), wait_pumps(2);
    key(DIK_2);  // after the last place: slot 0
    wait_pumps(2);
    call([] {
      EXPECT_EQ(camera_rank, -1);
      EXPECT_EQ(camera_team, 0);
    });
    for (int i = 0; i < 4; ++i) key(DIK_2), wait_pumps(2);  // 2N in all: place 1 again
    call([] {
      EXPECT_EQ(camera_rank, 0);
      EXPECT_EQ(camera_team, -1);
    });
    key(DIK_8);  // back: the last slot
    wait_pumps(2);
    call([] {
      EXPECT_EQ(camera_rank, -1);
      EXPECT_EQ(camera_team, N - 1);
    });
    for (int i = 0; i < 2 * N - 1; ++i) key(DIK_NUMPAD8), wait_pumps(2);
    call([] { EXPECT_EQ(camera_rank, 0); });
    key(DIK_2);
    wait_pumps(2);
    key(DIK_Y);  // the player's school is not here: slot 0, not place 1
    wait_pumps(2);
    call([] {
      EXPECT_EQ(camera_rank, -1);
      EXPECT_EQ(camera_team, 0);
    });
  });
}

TEST_F(KoukouReplayLoop, ClockStepsArrowsAndClamps) {
  play([] {
    // Shift, Ctrl and Right in one pass: +600 and +3600
    hold_together({DIK_LSHIFT, DIK_LCONTROL, DIK_RIGHT});
    wait_pumps(3);
    call([] { EXPECT_DOUBLE_EQ(replay_time, 4200.0); });
    call([] { replay_time = 359990.0; });
    hold_together({DIK_LCONTROL, DIK_RIGHT});
    wait_pumps(3);
    call([] { EXPECT_DOUBLE_EQ(replay_time, 360000.0); });
    key(DIK_SPACE);  // running at the end: the clock stays
    wait_pumps(10);
    call([] {
      EXPECT_DOUBLE_EQ(replay_time, 360000.0);
      replay_paused = 1;
      replay_time = 30.0;
    });
    hold_together({DIK_LEFT});
    wait_pumps(3);
    call([] { EXPECT_DOUBLE_EQ(replay_time, 0.0); });
    hold_together({DIK_LSHIFT, DIK_LEFT});
    wait_pumps(3);
    call([] { EXPECT_DOUBLE_EQ(replay_time, 0.0); });
    // the step prompt: 1 is 0.01 s a pass
    key_down(DIK_Q);
    wait_text("何秒単位で再生するかを0.01秒を1として入力してください（例:0.1秒なら10、1秒なら100）");
    key_up(DIK_Q);
    type("1\r");  // its Enter is also the one the prompt waits for afterwards
    wait_pumps(3);
    call([] {
      EXPECT_DOUBLE_EQ(replay_step, 0.01);
      replay_paused = 0;
      replay_time = 0.0;
    });
    static uint64_t presents = 0;
    call([] { presents = present_count(); });
    wait_pumps(20);
    call([] {
      const double passes = static_cast<double>(present_count() - presents);
      EXPECT_GT(passes, 0.0);
      EXPECT_NEAR(replay_time, 0.01 * passes, 0.0101);
      replay_paused = 1;
    });
  });
}

TEST_F(KoukouReplayLoop, EscapeAtEitherFixedPointPromptChangesNothing) {
  play([] {
    call([] { EXPECT_EQ(fixed_point_camera, 0); });
    for (int at_row = 0; at_row < 2; ++at_row) {
      key(DIK_9);
      wait_text("表示したい定点が存在する区間を入力してください(例:2区なら2)");
      if (at_row) {
        type("3\r");
        wait_text("表示したい定点を100m単位で入力してください（例:10.7km地点なら107）");
        wait_text("0から15までの範囲で入力願います(ESCでキャンセル)");
      }
      key(DIK_ESCAPE);
      wait_text("年高校駅伝県03予選");
      call([] {
        EXPECT_EQ(fixed_point_stage, 0);
        EXPECT_EQ(fixed_point_row, 0);
        EXPECT_EQ(fixed_point_distance, 0.0);
        EXPECT_EQ(fixed_point_camera, 0);
      });
    }
    key(DIK_9);
    wait_text("表示したい定点が存在する区間を入力してください(例:2区なら2)");
    type("3\r");
    wait_text("表示したい定点を100m単位で入力してください（例:10.7km地点なら107）");
    type("15\r");
    wait_text("カメラ＝定点（3区1.5km地点）");
    call([] {
      EXPECT_EQ(fixed_point_stage, 2);
      EXPECT_EQ(fixed_point_row, 15);
      EXPECT_DOUBLE_EQ(fixed_point_distance, 3700.0);
      EXPECT_EQ(fixed_point_camera, 1);
    });
  });
}

TEST_F(KoukouReplayLoop, GOnAFinishedSchoolGraphsTheEditionsWholeRace) {
  play([] {
    call([] { replay_time = 360000.0; });
    wait_pumps(3);
    key(DIK_T);  // place 1, finished
    wait_pumps(2);
    key(DIK_G);  // the edition's graph of slot 0 over the whole race
    wait_text("順位推移グラフ　前回校0高校");
    wait_text("現在順位 1位　最高順位 1位  最低順位 1位");
    key(DIK_G);
    wait_text("年高校駅伝県03予選");
  });
}

TEST_F(KoukouReplayLoop, ZStraightensTheTopDownCameraBAndCourseOpenTheEditionsPages) {
  play([] {
    key(DIK_P);
    wait_pumps(2);
    call([] {
      EXPECT_EQ(topdown_camera, 1);
      topdown_side = 7;
      topdown_pos = 300.0f;
    });
    key(DIK_Z);
    wait_pumps(2);
    call([] {
      EXPECT_EQ(topdown_side, 0);
      EXPECT_EQ(topdown_pos, 0.0f);
    });
    key(DIK_B);  // the time analysis of this edition (prefecture 3's file, not written here)
    wait_text("データが見つかりません。Hit Any Key");
    key(DIK_SPACE);
    wait_text("年高校駅伝県03予選");
    click(805, 35);  // コース紹介: the edition's course
    wait_text("区間　合計");
    click(10, 24);
    wait_text("年高校駅伝県03予選");
  });
}

// The side panel over the edition: at the start the shown school's runner is
// 1st at 0.0 km; a finished stage of 95 rows shows nine kilometres and the
// rest, one of 90 nine kilometres alone.
TEST_F(KoukouReplaySource, SidePanelAtTheStartAndTheLapTimesOfWholeStages) {
  const int32_t rows[3] = {95, 90, 15};
  std::memcpy(g_rows, rows, sizeof rows);
  edition_in_tables(false);
  koukou_view_tables(koukou_last_view_source(D));
  camera_facing = 0;
  fixed_point_camera = 0;
  camera_rank = -1;
  camera_team = 1;
  replay_paused = 1;
  replay_time = 0.0;
  side_panel_toggle = 0;
  yosenkoukou_replay(PREF);
  const kit_headless::Frame f = kit_headless::frames().back();
  EXPECT_TRUE(text_at(f, "個人1位(全員通過0.0km地点)", 2, 200));
  EXPECT_TRUE(f.has("SPACEキーでスタート"));
  struct lap_case {
    double t;  // slot 1 half a kilometre into stage 2 or 3
    int stage, km_lines;
    bool last;
  } cases[] = {{100 * 18.1, 0, 9, true}, {190 * 18.1, 1, 9, false}};
  side_panel_toggle = 1;
  for (const lap_case& c : cases) {
    SCOPED_TRACE(c.stage);
    replay_time = c.t;
    yosenkoukou_replay(PREF);
    const kit_headless::Frame g = kit_headless::frames().back();
    // the stage shown is the one before the current, in full
    ASSERT_TRUE(text_at(g, (std::string("前回校1 ") + std::to_string(c.stage + 1) + "区").c_str(), 2, 160));
    EXPECT_TRUE(g.has(" 8~ 9km "));
    EXPECT_FALSE(g.has(" 9~10km"));
    EXPECT_EQ(g.has(" 9~last 1分30秒"), c.last);
  }
  side_panel_toggle = 0;
}

// Faults of the frame built soundly: the fixed point at a stage's end gives
// the gradient of the stage's last row (not of the row after it), and a camera
// target left beyond N by another view follows nothing (no caption, no panel).
TEST_F(KoukouReplaySource, FixedPointAtAStagesEndAndACameraTargetBeyondTheField) {
  last_course_elevation[0][kRows[0]] = 0.05;  // what lies past 1区's end
  replay_time = 600.0;
  replay_paused = 1;
  fixed_point_camera = 1;
  fixed_point_stage = 0;
  fixed_point_row = kRows[0];
  fixed_point_distance = kRows[0] * 100.0;
  yosenkoukou_replay(PREF);
  const kit_headless::Frame f = kit_headless::frames().back();
  EXPECT_TRUE(f.has("カメラ＝定点（1区1.2km地点）"));
  const kit_headless::Text* caption = f.find("m(+");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->x, 500);
  EXPECT_NE(caption->text.find("m(+1.0)"), std::string::npos) << caption->utf8();  // 1区's slope, not +5.0
  fixed_point_camera = 0;
  side_panel_toggle = 0;
  for (const int rank : {N, 170}) {
    camera_rank = rank;
    camera_team = -1;
    yosenkoukou_replay(PREF);
    const kit_headless::Frame g = kit_headless::frames().back();
    EXPECT_FALSE(g.has("カメラ＝")) << rank;
    EXPECT_FALSE(g.has("走者=")) << rank;
    EXPECT_TRUE(g.has("現在順位")) << rank;
  }
  camera_rank = 0;
}

}  // namespace
