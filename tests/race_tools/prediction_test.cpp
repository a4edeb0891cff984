// The pre-race prediction pages over small hand-built worlds: the order and
// its ties, who is listed, the qualifiers' rows, the high-school field and
// the player's school, the stage winners, and the page's buttons and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "page_text.h"
#include "race_kit.h"
#include "race_tools/prediction.h"
#include "season/event_routines.h"
#include "univ_ekiden/relay.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

using namespace kit_headless;

std::string fmt(const char* format, int a, const char* b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

class Prediction : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::race_kit_start(0, 200000);
    std::memset(univ_table, 0, sizeof univ_table);
    std::memset(senshu_univ_table, 0, sizeof senshu_univ_table);  // every slot free
    for (int u = 0; u < UNIV_COUNT; ++u) name_to(univ_table[u].name, std::string("U").append(std::to_string(u)));
    std::memset(course_rows, 0, sizeof course_rows);
    game_mode = MODE_PROCESS_TURN;
  }
  void TearDown() override {
    qvtest::race_kit_stop();
    game_mode = MODE_RUNNING;
  }
  // Runner `id` of university u, a 2nd-year, on `stage` of race kind `kind` with time curve (a, b).
  static void univ_runner(int id, int u, int kind, int32_t stage, double b, double a = 0.0) {
    senshu_univ_rec& r = senshu_univ_table[id];
    r.grade = 2;
    r.univ_id = u;
    r.curve_a = a;
    r.curve_b = b;
    name_to(r.name, std::string("R").append(std::to_string(id)));
    for (auto& h : r.race_history)
      for (int32_t& e : h.stage_or_entry) e = NOT_RUN;
    r.race_history[kind].stage_or_entry[1] = stage;
  }
  // Shows the page of `m` and goes on at once; the page drawn.
  static Frame shown(const prediction_member& m, int area = 0) {
    wait_pumps(2);
    click(900, 5);
    prediction_page(m, area);
    return frames().back();
  }
};

// ---- the university relays ------------------------------------------------------------

TEST_F(Prediction, RelayOrderTiesFlagsAndStageWinners) {
  race_stage_count = 5;
  const int32_t rows[5] = {10, 20, 30, 40, 50};
  std::memcpy(course_rows, rows, sizeof rows);
  course_rows[7] = 50;  // beyond the course: never read
  for (int u = 0; u <= 3; ++u) univ_table[u].in_ekiden10 = 1;
  // university 0: 2.9 s/m on stages 1-3 (17400 s); 1 and 2 equal (3000 + 6000 + 7500 s);
  // 3 slower; 4 fastest but not in the race
  for (int s = 0; s < 3; ++s) univ_runner(0 * 40 + s, 0, URACE_EKIDEN10, s, 2.9);
  for (int u : {1, 2}) {
    univ_runner(u * 40 + 0, u, URACE_EKIDEN10, 0, 3.0);
    univ_runner(u * 40 + 1, u, URACE_EKIDEN10, 1, 3.0);
    univ_runner(u * 40 + 2, u, URACE_EKIDEN10, 2, 2.5);  // equal best of stage 3: the lower id wins
  }
  for (int s = 0; s < 3; ++s) univ_runner(3 * 40 + s, 3, URACE_EKIDEN10, s, 3.1);
  univ_runner(3 * 40 + 9, 3, URACE_EKIDEN10, 7, -100.0);  // entered on a stage the course lacks
  univ_runner(4 * 40 + 0, 4, URACE_EKIDEN10, 3, 2.0);
  univ_runner(4 * 40 + 1, 4, URACE_EKIDEN10, 0, 1.0);
  univ_table[4].in_ekiden10 = 0;
  senshu_univ_table[5 * 40].univ_id = 77;  // a damaged university id: left out
  senshu_univ_table[5 * 40].grade = 1;
  senshu_univ_table[5 * 40].curve_b = 0.1;
  for (auto& h : senshu_univ_table[5 * 40].race_history) h.stage_or_entry[0] = 4;

  const Frame f = shown(prediction_ekiden10);
  EXPECT_EQ(text_at(f, 300, 20), "10月駅伝直前順位予想！！");
  const char* order[4] = {"U1", "U2", "U0", "U3"};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(text_at(f, 2, 120 + 20 * p), fmt("%2d位 %s", p + 1, order[p])) << p;
  EXPECT_EQ(text_at(f, 2, 200), "");  // university 4 never listed
  EXPECT_EQ(text_at(f, 400, 100), "区間賞予想");
  EXPECT_EQ(text_at(f, 400, 120), " 1区 R161(2) U4");  // stage winners do not ask for the flag
  EXPECT_EQ(text_at(f, 400, 140), " 2区 R1(2) U0");
  EXPECT_EQ(text_at(f, 400, 160), " 3区 R42(2) U1");
  EXPECT_EQ(text_at(f, 400, 180), " 4区 R160(2) U4");
  EXPECT_EQ(text_at(f, 400, 200), "");  // nobody on stage 5: no row
  EXPECT_EQ(text_at(f, 0, 0), "＜＜戻る");
  EXPECT_EQ(text_at(f, 890, 0), "進む(ENTER)＞＞");
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
}

// ---- the qualifiers -----------------------------------------------------------------------

TEST_F(Prediction, QualifierRowsPassingPlacesAndBestTen) {
  struct qualifier_case {
    const prediction_member* m;
    int32_t univ_rec::*flag;
    int kind;
    int participants, entrants, pass, last_y;
    const char* title;
  };
  const qualifier_case cases[] = {
      {&prediction_yosen11, &univ_rec::in_yosen11, URACE_YOSEN11, 32, 8, 7, 678, "11月駅伝予選直前順位予想！！"},
      {&prediction_yosen01, &univ_rec::in_yosen01, URACE_YOSEN01, 30, 12, 10, 671, "正月駅伝予選直前順位予想！！"},
  };
  for (const qualifier_case& c : cases) {
    SCOPED_TRACE(c.title);
    SetUp();
    race_stage_count = 1;
    course_rows[0] = 211;
    // universities 0..participants-1 run; the rest are seeded (flag 0) with entrants of their own
    for (int u = 0; u < UNIV_COUNT; ++u) {
      univ_table[u].*c.flag = u < c.participants ? 1 : 0;
      for (int k = 0; k < c.entrants; ++k) univ_runner(u * 40 + k, u, c.kind, 0, u < c.participants ? 4.0 + 0.01 * u : 1.0);
    }
    // university 5: fast runners and two very slow ones; university 6: all a little slower
    for (int k = 0; k < c.entrants; ++k) {
      univ_runner(5 * 40 + k, 5, c.kind, 0, k < c.entrants - 2 ? 3.0 : 10.0);
      univ_runner(6 * 40 + k, 6, c.kind, 0, 3.2);
    }
    const Frame f = shown(*c.m);
    EXPECT_EQ(text_at(f, 300, 20), c.title);
    const int pitch = c.m->pitch;
    // the New-Year qualifier counts a team's best ten: university 5 first; the
    // November one counts all eight: the two slow ones put university 6 first
    EXPECT_EQ(text_at(f, 2, 120), fmt("通過%2d位 %s", 1, c.entrants == 12 ? "U5" : "U6"));
    EXPECT_EQ(text_at(f, 2, 120 + pitch * (c.pass - 1)).rfind("通過", 0), 0u);
    EXPECT_EQ(text_at(f, 2, 120 + pitch * c.pass).rfind("　　", 0), 0u);
    EXPECT_NE(text_at(f, 2, c.last_y), "");
    EXPECT_EQ(120 + pitch * (c.participants - 1), c.last_y);
    EXPECT_EQ(text_at(f, 2, c.last_y + pitch), "");  // the seeded universities are not listed
    EXPECT_FALSE(f.has("区間賞予想"));
  }
}

// ---- the high-school relays -----------------------------------------------------------------

class HighSchoolPrediction : public Prediction {
 protected:
  void SetUp() override {
    Prediction::SetUp();
    std::memset(koukou_table, 0, sizeof koukou_table);
    for (int i = 0; i < KOUKOU_COUNT; ++i) name_to(koukou_table[i].name, std::string("S").append(std::to_string(i)));
    name_to(todoufuken_table[12].name, "東京");
    race_stage_count = 2;
    course_rows[0] = 30;
    course_rows[1] = 50;
    saved_player = player_koukou;
  }
  void TearDown() override {
    player_koukou = saved_player;
    Prediction::TearDown();
  }
  // n schools 100, 101, ... ranked by their order (slot i is place i) unless
  // `times` says otherwise; one runner per stage each.
  void field(int n, const double* per_metre = nullptr) {
    koukou_field_schools = n;
    koukou_field_runners = 2 * n;
    for (int i = 0; i < n; ++i) {
      race_school_list[i] = 100 + i;
      for (int s = 0; s < 2; ++s) {
        const int j = 2 * i + s;
        const int id = 1000 + j;
        race_runner_list[j] = id;
        senshu_koukou_rec& r = senshu_koukou_table[id];
        std::memset(&r, 0, sizeof r);
        r.grade = 2;
        r.koukou_id = 100 + i;
        r.curve_b = per_metre ? per_metre[i] : 3.0 + 0.01 * i;
        name_to(r.name, std::string("K").append(std::to_string(j)));
        for (int k = 0; k < KRELAY_KINDS; ++k)
          for (int g = 0; g < 3; ++g) koukou_history(r, k).stage[g] = NOT_RUN;
        koukou_set_entry(r, KRELAY_YOSENKOUKOU, s);
        koukou_set_entry(r, KRELAY_EKIDENKOUKOU, s);
      }
    }
  }
  int32_t saved_player = 0;
};

TEST_F(HighSchoolPrediction, SmallPrefectureTiesAndRunnersOutsideTheField) {
  const double b[5] = {3.1, 3.0, 3.0, 3.0, 3.3};  // slots 2 and 3 equal
  field(5, b);
  // the stage-1 runners of slots 0 and 1: one of a school that is not in the
  // field, one of a damaged school id; both left out
  senshu_koukou_table[1000].koukou_id = 900;
  senshu_koukou_table[1002].koukou_id = -5;
  player_koukou = 104;
  const Frame f = shown(prediction_yosenkoukou, 12);
  EXPECT_EQ(text_at(f, 300, 20), "高校駅伝東京予選直前順位予想！！");
  const char* order[5] = {"S101", "S100", "S102", "S103", "S104"};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(text_at(f, 2, 120 + 20 * p), fmt("%2d位 %s", p + 1, order[p])) << p;
  EXPECT_EQ(text_at(f, 2, 220), "");  // five schools, five rows
  EXPECT_EQ(text_at(f, 2, 580), "");  // the player's school is among them
  EXPECT_EQ(text_at(f, 400, 120), " 1区 K4(2) S102");  // equal times: the earlier list position
  EXPECT_EQ(text_at(f, 400, 140), " 2区 K3(2) S101");
  EXPECT_EQ(text_at(f, 0, 0), "※高校の駅伝の予想画面からは戻れませんm(__)m");
}

TEST_F(HighSchoolPrediction, PlayersSchoolRowOnlyBelowTheTopTwenty) {
  struct row_case {
    const char* what;
    int32_t player;
    const char* extra;  // text at (2, 580)
  };
  const row_case cases[] = {
      {"20th", 119, ""},
      {"21st", 120, "21位 S120"},
      {"not in the race", 500, ""},
  };
  for (const row_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    field(30);
    player_koukou = c.player;
    const Frame f = shown(prediction_ekidenkoukou);
    EXPECT_EQ(text_at(f, 300, 20), "全国高校駅伝直前順位予想！！");
    EXPECT_EQ(text_at(f, 2, 120 + 20 * 19), fmt("%2d位 %s", 20, "S119"));
    EXPECT_EQ(text_at(f, 2, 580), c.extra);
  }
}

// ---- the page's input ----------------------------------------------------------------------

TEST_F(Prediction, ButtonsKeysAndTheNoteThatIsNoButton) {
  race_stage_count = 1;
  course_rows[0] = 10;
  struct input_case {
    const char* what;
    const prediction_member* m;
    std::function<void()> script;
    int32_t mode_after;
  };
  const input_case cases[] = {
      {"back", &prediction_ekiden11, [] { click(40, 8); }, MODE_RUNNING},
      {"right clicks, then 進む", &prediction_ekiden11,
       [] {
         click(40, 8, MOUSE_RIGHT);
         click(900, 8, MOUSE_RIGHT);
         wait_pumps(5);
         click(900, 8);
       },
       MODE_PROCESS_TURN},
      {"Enter acts on release", &prediction_yosen11,
       [] {
         key_down(DIK_RETURN);
         wait_pumps(20);
         key_up(DIK_RETURN);
       },
       MODE_PROCESS_TURN},
      {"the high-school note is no button", &prediction_ekidenima,
       [] {
         click(40, 8);
         wait_pumps(5);
         key(DIK_RETURN);
       },
       MODE_PROCESS_TURN},
  };
  for (const input_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    koukou_field_schools = 0;
    koukou_field_runners = 0;
    wait_pumps(2);
    c.script();
    const uint64_t pumps_before = pump_count();
    prediction_page(*c.m, 0);
    EXPECT_EQ(game_mode, c.mode_after);
    EXPECT_FALSE(guard_tripped());
    if (std::string(c.what) == "Enter acts on release") {
      EXPECT_GE(pump_count() - pumps_before, 20u);
    }
  }
  // the window gone: game_mode 1
  SetUp();
  close_window();
  ekiden10_prediction();
  EXPECT_EQ(game_mode, MODE_QUIT);
}

}  // namespace
