// The live view's side of the high-school race routine: the playback state and
// the figures' colours after a race, and a race shown again after other areas
// were computed (its own field and records, not the last area's).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "kit/keys.h"
#include "koukou_test_util.h"
#include "live_fixture.h"
#include "race_view/race_view.h"
#include "race/race.h"
#include "world/time_model.h"
#include "world/unicolor.h"
#include "world/world.h"

namespace {

const koukou_relay_desc& D = koukou_relay_yosenkoukou;

class KoukouRaceLive : public ::testing::Test {
 protected:
  void SetUp() override {
    koukou_kit_start();
    dir_ = std::make_unique<qvtest::game_dir>("qv_klive",
                                              std::initializer_list<const char*>{"data/kukansuu", "data/hyoukousa", "data/meisei"}, true);
    for (int i = 0; i < 16; ++i) koukou_runner_model[i] = model_load("mmd/test00.pmx");
  }
  void TearDown() override {
    for (int i = 0; i < 16; ++i) {
      if (koukou_runner_model[i] >= 0) model_free(koukou_runner_model[i]);
      koukou_runner_model[i] = -1;
    }
    dir_.reset();
    koukou_kit_stop();
  }
  // Every school its own uniform: material 1 (3s, 5s mod 256, 7s mod 256), material 2 reversed.
  static void colour_schools() {
    for (int s = 0; s < KOUKOU_COUNT; ++s) {
      unicolor_koukou[UC_R1][s] = (3 * s) % 256;
      unicolor_koukou[UC_G1][s] = (5 * s) % 256;
      unicolor_koukou[UC_B1][s] = (7 * s) % 256;
      unicolor_koukou[UC_R2][s] = 255 - (3 * s) % 256;
      unicolor_koukou[UC_G2][s] = 255 - (5 * s) % 256;
      unicolor_koukou[UC_B2][s] = 255 - (7 * s) % 256;
    }
  }
  std::unique_ptr<qvtest::game_dir> dir_;
};

// Slot i's figure carries school race_school_list[i]'s two colours (c / 255.1
// as diffuse x 0.5, specular, ambient x 0.25).
void expect_field_colours() {
  for (int i = 0; i < koukou_field_schools && i < 16; ++i) {
    const int s = race_school_list[i];
    for (int m = 1; m <= 2; ++m) {
      kit_fcolor dif{}, spe{}, amb{};
      ASSERT_EQ(model_material(koukou_runner_model[i], m, &dif, &spe, &amb), 0);
      const int r = m == 1 ? unicolor_koukou[UC_R1][s] : unicolor_koukou[UC_R2][s];
      const int b = m == 1 ? unicolor_koukou[UC_B1][s] : unicolor_koukou[UC_B2][s];
      EXPECT_FLOAT_EQ(spe.r, r / 255.1f) << "slot " << i << " material " << m;
      EXPECT_FLOAT_EQ(dif.r, r / 255.1f * 0.5f) << "slot " << i;
      EXPECT_FLOAT_EQ(amb.b, b / 255.1f * 0.25f) << "slot " << i;
      EXPECT_FLOAT_EQ(dif.a, 1.0f);
    }
  }
}

TEST_F(KoukouRaceLive, TheRaceShownAgainIsTheAreasOwnFieldWithItsRecordsAndColours) {
  build_koukou_world(21);
  colour_schools();
  vacation_active = 1;
  vacation_until_year = 9;
  vacation_until_month = 3;
  rand_seed(21);
  yosenkoukou_entry();
  yosenkoukou_race(0);
  yosenkoukou_race(SMALL_PREF);
  ASSERT_EQ(yosenkoukou_computed[SMALL_PREF], 1) << kit_headless::guard_message();
  // the race of another prefecture leaves its field and records in the tables
  const int other = 20;
  yosenkoukou_race(other);
  ASSERT_EQ(race_school_list[0], first_school_of(other));
  // what the records of SMALL_PREF were before its race (made distinct here)
  const std::string last = dir_->file("data/kako/yosenkoukou/hikakukiroku_last15.dat");
  ASSERT_TRUE(std::filesystem::copy_file(dir_->file("data/kako/yosenkoukou/hikakukiroku15.dat"), last,
                                         std::filesystem::copy_options::overwrite_existing));
  const std::string kept = qvtest::read_file(last);
  ASSERT_EQ(kept.size(), sizeof hikakukiroku);
  ASSERT_NE(reinterpret_cast<const hikakukiroku_rec*>(kept.data())->meet_record_year, 0);

  // back from the holiday, the routine is called again for the player's prefecture
  vacation_active = 0;
  camera_team = 7;
  camera_rank = 3;
  replay_time = 5000.0;
  replay_paused = 0;
  fixed_point_camera = 1;
  kit_headless::reset();
  kit_headless::record_frames(8);
  kit_headless::wait_text("イベント終了＞＞");
  kit_headless::call([] {
    // the playback shows the rebuilt field
    EXPECT_EQ(koukou_field_schools, 15);
    EXPECT_EQ(race_school_list[0], first_school_of(SMALL_PREF));
    EXPECT_TRUE(kit_headless::page().has(todoufuken_table[SMALL_PREF].name));
    const kit_headless::Frame f = kit_headless::page();
    bool own = false, foreign = false;
    for (const kit_headless::Text& t : f.texts) {
      own = own || t.text.find(koukou_table[first_school_of(SMALL_PREF)].name) != std::string::npos;
      foreign = foreign || t.text.find(koukou_table[first_school_of(20)].name) != std::string::npos;
    }
    EXPECT_TRUE(own);
    EXPECT_FALSE(foreign);
  });
  kit_headless::key(DIK_RETURN);  // the end question
  kit_headless::wait_text("本当にイベントを終了してよろしいですか？");
  kit_headless::key(DIK_RETURN);  // はい
  yosenkoukou_race(SMALL_PREF);
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(kit_headless::steps_left(), 0u);
  EXPECT_EQ(std::memcmp(&hikakukiroku, kept.data(), sizeof hikakukiroku), 0) << "the records before the race";
  // the playback state starts anew on the player's school (slot 0 of the field)
  EXPECT_EQ(camera_team, 0);
  EXPECT_EQ(camera_rank, -1);
  EXPECT_EQ(replay_time, 0.0);
  EXPECT_EQ(replay_paused, 1);
  EXPECT_EQ(fixed_point_camera, 0);
  EXPECT_EQ(topdown_height, 2500.0f);
  // the view tables are the field's: the player's school ranked by its own row times
  const koukou_rec& own = koukou_table[race_school_list[0]];
  EXPECT_DOUBLE_EQ(cum_point_times[0][0][0], own.row_times[0][0]);
  expect_field_colours();
}

TEST_F(KoukouRaceLive, OffTheFieldTheCameraFollowsPlaceOne) {
  // the player's school is not in the prefecture shown: place 1 is followed
  build_koukou_world(22);
  vacation_active = 1;
  rand_seed(22);
  yosenkoukou_entry();
  yosenkoukou_race(0);
  ASSERT_EQ(koukou_field_slot(player_koukou), -1);
  EXPECT_EQ(camera_team, -1);
  EXPECT_EQ(camera_rank, 0);
  ASSERT_EQ(koukou_build_field(D, SMALL_PREF, -1), 15);
  EXPECT_EQ(koukou_field_slot(player_koukou), 0);
  EXPECT_EQ(koukou_field_slot(race_school_list[14]), 14);
  EXPECT_EQ(koukou_field_slot(-1), -1);
}

TEST(KoukouRunnerTexts, BestCellsAndTheCard) {
  struct cell_case {
    double best;
    const char* want;
  };
  char cell[32];
  for (const cell_case& c : {cell_case{845.7, "14分05秒"}, cell_case{NO_BEST_TIME_F, "999分00秒"},
                             cell_case{59.99, " 0分59秒"}, cell_case{NO_RACE_TIME_F, "6000分01秒"}}) {
    koukou_best_cell(c.best, cell, sizeof cell);
    EXPECT_STREQ(cell, c.want) << c.best;
  }
  senshu_koukou_rec r{};
  r.fatigue = 52;
  r.condition = 88;
  r.limit_breaks = 2;
  r.speed_rank = 0;
  r.stamina_rank = 5;
  r.uphill = 97;
  r.downhill = 80;
  r.solo = 19;
  r.temper = 60;
  r.charisma = 40;
  r.wind_res = 20;
  r.heat_res = 1;
  r.cold_res = 99;
  koukou_card_text t{};
  koukou_runner_card(r, 15, t);
  EXPECT_STREQ(t.state, "疲労37 調子88 突破2");
  EXPECT_EQ(std::string(t.running), std::string("スピ") + rank_letter(0) + " スタ" + rank_letter(5) + " 登S 下A 単E");
  EXPECT_STREQ(t.character, "気B カリC 風D 暑E 寒S");
  r.injured = 1;
  koukou_runner_card(r, 15, t);
  EXPECT_STREQ(t.state, "怪我有 疲労52 調子88") << "an injured runner's fatigue as stored";
}

// The view tables by slot: places at every row (ties in slot order), entry
// ranks of each stage's runner (a slot without one last), nothing past the field.
class KoukouViewTables : public ::testing::Test {
 protected:
  void SetUp() override { koukou_kit_start(); }
  void TearDown() override { koukou_kit_stop(); }
};

TEST_F(KoukouViewTables, PlacesAndEntryRanksBySlot) {
  koukou_live_race race;
  race.make(3, 2, 3);
  race.run(0, 20.0, 1);
  race.run(1, 19.0, 0);
  race.run(2, 20.0, 2);
  race.leave_out(0, 1);
  koukou_view_tables(*race.d);
  auto place = [](int slot, int s, int r) { return rank_transition_table[slot * (MAX_STAGES * MAX_ROWS) + s * MAX_ROWS + r]; };
  EXPECT_EQ(place(1, 0, 0), 0);
  EXPECT_EQ(place(0, 0, 0), 1) << "equal times keep slot order";
  EXPECT_EQ(place(2, 1, 2), 2);
  EXPECT_DOUBLE_EQ(cum_point_times[1][1][2], 6 * 19.0);
  // 1500 m bests rise with the slot, 5000 m bests fall, no 10000 m best anywhere
  const int want_1500[2][3] = {{0, 1, 2}, {2, 0, 1}}, want_5000[2][3] = {{2, 1, 0}, {2, 1, 0}},
            want_10000[2][3] = {{0, 1, 2}, {2, 0, 1}};
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "stage " << s << " slot " << i);
      EXPECT_EQ(entry_rank_1500[i][s], want_1500[s][i]);
      EXPECT_EQ(entry_rank_5000[i][s], want_5000[s][i]);
      EXPECT_EQ(entry_rank_10000[i][s], want_10000[s][i]);
    }
}

TEST_F(KoukouViewTables, TheSpringFieldWritesNoSlotPastItself) {
  koukou_live_race race;
  race.make(150, 6, 2);
  for (int i = 0; i < 150; ++i) race.run(i, 20.0 + (i % 7), (i * 37) % 150);
  for (int i = 150; i < RACE_KOUKOU_SLOTS; ++i)
    for (int s = 0; s < MAX_STAGES; ++s) {
      entry_rank_1500[i][s] = entry_rank_5000[i][s] = entry_rank_10000[i][s] = -7;
      rank_transition_table[i * (MAX_STAGES * MAX_ROWS) + s * MAX_ROWS] = -7;
      cum_point_times[i][s][0] = -7.0;
    }
  koukou_view_tables(*race.d);
  EXPECT_EQ(entry_rank_1500[149][5], 149);
  EXPECT_EQ(rank_transition_table[146 * (MAX_STAGES * MAX_ROWS) + 5 * MAX_ROWS + 1], 149) << "the last slot of the slowest pace";
  EXPECT_EQ(rank_transition_table[6 * (MAX_STAGES * MAX_ROWS) + 5 * MAX_ROWS + 1], 129);
  for (int i = 150; i < RACE_KOUKOU_SLOTS; ++i)
    for (int s = 0; s < MAX_STAGES; ++s) {
      ASSERT_EQ(entry_rank_1500[i][s], -7);
      ASSERT_EQ(entry_rank_10000[i][s], -7);
      ASSERT_EQ(rank_transition_table[i * (MAX_STAGES * MAX_ROWS) + s * MAX_ROWS], -7);
      ASSERT_EQ(cum_point_times[i][s][0], -7.0);
    }
}

// The live source over the field: slots in list order, the view-time state at
// the start and the finish, no slot past the field, runners by (slot, stage).
TEST_F(KoukouViewTables, TheLiveSourceOverSmallAndSpringFields) {
  struct field_case {
    int schools;
    double winner_past_line;  // metres past the finish of the winner's figure
  };
  for (const field_case& c : {field_case{3, 40.0}, field_case{150, 1510.0}}) {
    SCOPED_TRACE(c.schools);
    koukou_live_race race;
    race.make(c.schools, 2, 3);
    for (int i = 0; i < c.schools; ++i) race.run(i, 20.0 + i % 5, c.schools - 1 - i);  // the last slot wins
    race.leave_out(0, 1);
    koukou_view_tables(*race.d);
    const view_slots& v = view_slots_wide;
    for (int i = c.schools; i < RACE_KOUKOU_SLOTS; ++i) v.distance[i] = v.place_now[i] = -7;
    const relay_view_source s = koukou_live_source(*race.d);
    ASSERT_EQ(s.team_count, c.schools);
    EXPECT_EQ(s.runner_count, 15 * c.schools);
    EXPECT_EQ(s.finish_spot_base, c.schools + 1);
    EXPECT_EQ(relay_view_runner(s, 0, 1), -1) << "nobody on the stage";
    EXPECT_EQ(relay_view_runner(s, 1, 1), 15 + 1);
    EXPECT_EQ(s.runners[15 + 1].best[2], 59940) << "the never-run 10000 m best";
    relay_view_state(s, 0.0, true);
    for (int i = 0; i < c.schools; ++i) {
      EXPECT_EQ(v.place_now[i], i) << "level at the start: slot order";
      EXPECT_EQ(v.distance[i], 0.0);
    }
    relay_view_state(s, 6 * 30.0, true);
    EXPECT_EQ(*v.finished_count, c.schools);
    EXPECT_DOUBLE_EQ(v.distance[c.schools - 1], 600.0 + c.winner_past_line);
    EXPECT_EQ(v.order[0], c.schools - 1);
    EXPECT_DOUBLE_EQ(v.distance[0], 620.0) << "the last 20 m past the line";
    for (int i = c.schools; i < RACE_KOUKOU_SLOTS; ++i) {
      ASSERT_EQ(v.distance[i], -7.0);
      ASSERT_EQ(v.place_now[i], -7);
    }
  }
}

}  // namespace
