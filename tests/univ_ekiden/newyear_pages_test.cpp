// The New-Year pages with scripted input: the call request, orders and
// start-dash pages, the holiday and not-coached paths that skip them, a window
// closed on a page, and the orders check page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "relay_test_util.h"
#include "univ_ekiden/newyear.h"
#include "world/world.h"

namespace {

using kit_headless::Frame;

// Builds a seeded world (41) with the New-Year course loaded and every entry placed, then makes
// the player the first university entered in that relay.
class NewYearPages : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start(0);
    kit_headless::record_frames(400);
    build_relay_world(41);
    // Stops the test here if the course cannot be loaded, before any placement.
    ASSERT_TRUE(load_course_relay(relay_ekiden01));
    place_all_entries(relay_ekiden01);
    player_univ = -1;
    // player_univ stays −1 if no university is entered in the New-Year relay.
    for (int u = 0; u < UNIV_COUNT && player_univ < 0; ++u)
      if (univ_table[u].in_ekiden01 == 1) player_univ = u;
    vacation_active = 0;
    game_flags[GF_NO_UNIV_COACHING] = 0;
    game_mode = MODE_RUNNING;
    souryoku_hyoji = 1;
    // The defaults are filled first, and then the call requests and the push and hold orders, with
    // their fired marks, are cleared, so no stage starts with a request or an order.
    stage_instruction_defaults_fill();
    // Each pointer is to a whole array, so sizeof *t clears all of it.
    for (auto* t : {&call_request, &front_push_order, &front_hold_order, &front_push_fired, &front_hold_fired})
      std::memset(*t, 0, sizeof *t);
    stage_entrant_fill();
  }
  void TearDown() override {
    relay_kit_stop();
    game_mode = MODE_RUNNING;
    // Restores the page decider that HolidayAndNotCoachedRaceWithoutPages replaces.
    ekiden01_page_decider = ekiden01_real_pages;
  }
  relay_game_dir dir;
};

// The last kept frame that shows the text.
const Frame* last_with(const char* cp932) {
  // Null when no kept frame has the text; the pointer stays valid until the frames are reset.
  const Frame* f = nullptr;
  for (const Frame& fr : kit_headless::frames())
    if (fr.has(cp932)) f = &fr;
  return f;
}

const kit_headless::Text* text_at(const Frame& f, int x, int y) {
  for (const auto& t : f.texts)
    if (t.x == x && t.y == y) return &t;
  return nullptr;
}

// Counts the unfilled boxes spanning the full width 0..1023 and reports the bottom of the last one
// drawn; last_bottom is left untouched when there are none.
int outline_boxes(const Frame& f, int* last_bottom) {
  int n = 0;
  for (const auto& r : f.rects)
    if (r.fill == 0 && r.x1 == 0 && r.x2 == 1023) {
      ++n;
      *last_bottom = r.y2;
    }
  return n;
}

TEST_F(NewYearPages, CallRequestPageTogglesAndOpensItsSubPages) {
  const int u = player_univ;
  kit_headless::wait_text("全て確定して進む");
  // Stage index k's toggle sits at y = 60k + 124; index 1 is 2区.
  kit_headless::click(10, 60 * 1 + 124);  // 2区: on
  kit_headless::click(10, 60 * 2 + 124);  // 3区: on, then off
  kit_headless::click(10, 60 * 2 + 124);
  kit_headless::click_text("補足説明");
  kit_headless::wait_text("　その貯めた分を総監督が見ているところでラストスパートとして解放するような感じです");
  // The click at 10,8 closes the help page.
  kit_headless::click(10, 8);
  // Makes the entry list open on 1区.
  kukan_entry_stage = 0;
  kit_headless::click_text("出場選手一覧を見る");
  kit_headless::wait_text("1区(");
  kit_headless::click(10, 35);  // 戻る
  kit_headless::click_text("全て確定して進む");
  EXPECT_TRUE(call_request_page());
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  // 2区 was toggled on once; 3区 was toggled on and then off, leaving 0.
  EXPECT_EQ(call_request[u][1], 1);
  EXPECT_EQ(call_request[u][2], 0);
  EXPECT_TRUE(kit_headless::saw_text("※区間の終盤で総監督が声を掛けてくれると分かっているので、選手は区間の中盤で力を貯めておきます"));
  // the stage-entry page of 1区 shows the runner's fatigue as stored
  const senshu_univ_rec& first = senshu_univ_table[stage_entrant[u][0]];
  const Frame* entries = last_with("区間エントリー");
  ASSERT_NE(entries, nullptr);
  char name[64], fatigue[16];
  std::snprintf(name, sizeof name, "%s(%d)", first.name, first.grade);
  // "%3d" pads the fatigue to three columns, e.g. 37 becomes " 37", as the page draws it.
  std::snprintf(fatigue, sizeof fatigue, "%3d", first.fatigue);
  const kit_headless::Text* line = nullptr;
  for (const auto& t : entries->texts)
    if (t.x == 2 && t.text == name) line = &t;
  ASSERT_NE(line, nullptr);
  // The fatigue cell is at x 820 on the same line as the runner's name.
  ASSERT_NE(text_at(*entries, 820, line->y), nullptr);
  EXPECT_EQ(text_at(*entries, 820, line->y)->text, std::string(fatigue));

  const Frame& f = kit_headless::frames().back();
  int bottom = 0;
  // One box for each stage 2..10; the last one ends at y 699.
  EXPECT_EQ(outline_boxes(f, &bottom), 9);  // stages 2..10
  EXPECT_EQ(bottom, 699);
  // 2区's label line is at y 60·1 + 120.
  const kit_headless::Text* word = text_at(f, 2, 60 * 1 + 120);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->text, std::string("依頼する"));
  EXPECT_TRUE(f.has("各区間の終盤に総監督の声掛けを依頼するかしないか"));
}

// With QV_NEWYEAR_ORDERS_PNG set, the page at its end is also written there as
// a picture (docs/newyear_orders.png).
TEST_F(NewYearPages, OrdersPageEntersTriggersAndKeepsThemWhenToggledOff) {
  const int u = player_univ;
  weather_class = 4;
  wind_class = 2;
  // Orders preset on indices 8 and 9 (9区 and 10区), so the page starts with other stages already
  // ordered.
  front_hold_order[u][8] = front_push_order[u][9] = 1;  // 前半抑え on 9区, 前半突込 on 10区
  // Each stage row's push line is 20 below its top of 60k + 100; clicks land 4 pixels inside the
  // line.
  const int y = 60 * 1 + 100 + 20;  // 2区's 前半突込 line
  kit_headless::wait_text("全て確定して進む");
  kit_headless::click(110, y + 4);  // ordered
  kit_headless::click(210, y + 4);  // place: 1
  kit_headless::type("1\r");
  kit_headless::click(290, y + 4);  // seconds: 45
  kit_headless::type("45\r");
  kit_headless::click(390, y + 4);  // 小さい差
  kit_headless::click(750, y + 4);  // 良い順位
  kit_headless::call([] {});
  kit_headless::wait_text(" 45秒差");
  // The order is toggled off and back on; the entered trigger must survive both toggles.
  kit_headless::click(110, y + 4);  // off
  kit_headless::wait_pumps(3);
  kit_headless::click(110, y + 4);  // on again
  kit_headless::wait_pumps(3);
  kit_headless::click_text("補足説明");
  kit_headless::wait_text("※前半突込は50％の確率で波に乗り、後半のバテが少なくなります");
  kit_headless::click(10, 8);
  kit_headless::click_text("全て確定して進む");
  EXPECT_TRUE(orders_page());
  ASSERT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(front_push_order[u][1], 1);
  // The typed place 1 is stored as 0 and shown as "1位".
  EXPECT_EQ(front_push_place[u][1], 0);
  EXPECT_EQ(front_push_gap_sec[u][1], 45);
  EXPECT_EQ(front_push_gap_larger[u][1], 0);
  EXPECT_EQ(front_push_place_worse[u][1], 0);
  // Only 2区's push order was entered; its hold order stays off.
  EXPECT_EQ(front_hold_order[u][1], 0);
  // the help's numbers
  for (const char* line : {"　60秒突っ込んだとしたら30秒程度のバテで済みます",
                           "　波に乗れなかった場合、60秒突っ込んだとしたら120秒程度のバテになります",
                           "※前半抑えは区間の前半部分において、ペースを普段より約3.00秒/km落とします",
                           "　85％の確率で無難にこなし、区間距離残り1/3で落としたペースの分を取り戻します",
                           "　15％の確率で抑えていたペースにハマってしまい、後半もペースを上げられません"})
    EXPECT_TRUE(kit_headless::saw_text(line)) << line;
  const Frame& f = kit_headless::frames().back();
  ASSERT_NE(text_at(f, 200, y), nullptr);
  EXPECT_EQ(text_at(f, 200, y)->text, std::string("1位"));
  EXPECT_EQ(text_at(f, 470, y)->text, std::string("かつ　自チームの順位は1位より"));
  EXPECT_EQ(text_at(f, 380, y)->text, std::string("小さい差"));
  EXPECT_EQ(text_at(f, 740, y)->text, std::string("良い順位"));
  // while it was off the trigger was hidden
  bool hidden_seen = false;
  // A frame from while the order was off: 指示せず at x 100 and no trigger cell at x 200.
  for (const Frame& fr : kit_headless::frames())
    if (fr.has("全て確定して進む") && text_at(fr, 100, y) && text_at(fr, 100, y)->text == std::string("指示せず") &&
        !text_at(fr, 200, y))
      hidden_seen = true;
  EXPECT_TRUE(hidden_seen);
  // the default orders of the other stages read as the defaults
  EXPECT_EQ(front_hold_place[u][2], 10);
  // 10区's push line (y 60·9 + 120) and 9区's hold line (y 60·8 + 140) show their default places.
  EXPECT_EQ(text_at(f, 200, 60 * 9 + 100 + 20)->text, std::string("10位"));
  EXPECT_EQ(text_at(f, 200, 60 * 8 + 100 + 40)->text, std::string("11位"));
  // The picture is written only when the variable is set.
  if (const char* out = std::getenv("QV_NEWYEAR_ORDERS_PNG")) {
    EXPECT_TRUE(kit_headless::save_png(out));
  }
}

TEST_F(NewYearPages, WeatherLetterOnlyWhereTheWeatherCounts) {
  struct weather_case {
    int weather;
    std::vector<int> ys;  // the rows with a letter at x 980
  } cases[] = {{4, {60 * 4 + 100, 60 * 5 + 100}}, {0, {}}, {2, {160, 220, 280, 340, 400, 460, 520, 580, 640}}};
  for (const weather_case& c : cases) {
    SCOPED_TRACE(c.weather);
    weather_class = c.weather;
    // A reset gives each case fresh input and frames.
    kit_headless::reset();
    kit_headless::wait_text("全て確定して進む");
    kit_headless::click_text("全て確定して進む");
    EXPECT_TRUE(orders_page());
    std::vector<int> ys;
    for (const auto& t : kit_headless::frames().back().texts)
      if (t.x == 980) ys.push_back(t.y);
    EXPECT_EQ(ys, c.ys);
  }
}

TEST_F(NewYearPages, StartDashChoices) {
  const int u = player_univ;
  struct dash_case {
    const char* choice;
    int drawn;
    int ordered, forbidden, on;
  } cases[] = {{"スタート直後に飛び出せ！！", 0, 1, 0, 1},
               {"スタート直後は飛び出さない", 1, 0, 1, 0},
               {"選手に任せる", 1, 0, 0, 1},
               {"選手に任せる", 0, 0, 0, 0}};
  for (const dash_case& c : cases) {
    SCOPED_TRACE(c.choice);
    start_dash_on[u] = c.drawn;
    // 7 is a marker value, so the test sees that the page writes both fields.
    start_dash_ordered[u] = start_dash_forbidden[u] = 7;
    kit_headless::reset();
    kit_headless::click_text(c.choice);
    EXPECT_TRUE(start_dash_page());
    EXPECT_EQ(start_dash_ordered[u], c.ordered);
    EXPECT_EQ(start_dash_forbidden[u], c.forbidden);
    EXPECT_EQ(start_dash_on[u], c.on);
  }
  const Frame& f = kit_headless::frames().back();
  const senshu_univ_rec& r = senshu_univ_table[stage_entrant[u][0]];
  const std::string head = std::string(univ_table[u].name) + "の1区の走者＝" + r.name;
  EXPECT_TRUE(f.has(head.c_str()));
  ASSERT_NE(text_at(f, 920, 100), nullptr);  // 粘 スパ one line lower
  EXPECT_EQ(text_at(f, 2, 80), nullptr);     // no stage label
  EXPECT_TRUE(f.has("スタート直後に飛び出すと、50％の確率で陶酔状態に陥り後半のバテが小さめになります"));
}

int g_pages_asked;
// Counts each time the race asks whether to show a page, and always answers true.
bool count_pages(int) {
  ++g_pages_asked;
  return true;
}

TEST_F(NewYearPages, HolidayAndNotCoachedRaceWithoutPages) {
  ekiden01_page_decider = count_pages;
  // Path 0 is the holiday, path 1 is not coached and path 2 is coached.
  for (int path = 0; path < 3; ++path) {
    SCOPED_TRACE(path);
    vacation_active = path == 0 ? 1 : 0;
    game_flags[GF_NO_UNIV_COACHING] = path == 1 ? 1 : 0;
    g_pages_asked = 0;
    // Requests and orders are preset on index 3; every path must clear them.
    call_request[player_univ][3] = front_push_order[player_univ][3] = front_hold_order[player_univ][3] = 1;
    rand_seed(1);
    relay_compute_all(relay_ekiden01);
    // Only the coached path asks at all, three times.
    EXPECT_EQ(g_pages_asked, path == 2 ? 3 : 0);  // coached: call, orders and the start dash
    int any = 0;
    for (int s = 0; s < MAX_STAGES; ++s)
      any += call_request[player_univ][s] + front_push_order[player_univ][s] + front_hold_order[player_univ][s];
    EXPECT_EQ(any, 0);
  }
}

TEST_F(NewYearPages, AClosedWindowOnAPageEndsTheRaceBeforeAnythingIsWritten) {
  struct close_case {
    const char* wait;
  } cases[] = {{"各区間の終盤に総監督の声掛けを依頼するかしないか"},
               {"2区以降の選手に指示をするかしないか"},
               {"1区の選手にスタート直後に飛び出すよう指示をするかしないか"}};
  for (const close_case& c : cases) {
    SCOPED_TRACE(c.wait);
    // A fresh kit for each case, since the last case closed its window.
    relay_kit_start(0);
    // The first case stays on the call page; the second clicks through to the orders page, and the
    // third clicks twice to reach the start-dash page.
    if (std::strcmp(c.wait, cases[0].wait) != 0) kit_headless::click_text("全て確定して進む");
    if (std::strcmp(c.wait, cases[2].wait) == 0) kit_headless::click_text("全て確定して進む");
    kit_headless::wait_text(c.wait);
    kit_headless::close_window();
    // Reset so the race starts running; the closed window must turn it into MODE_QUIT.
    game_mode = MODE_RUNNING;
    event_computed = 0;
    univ_ekiden_race(relay_ekiden01);
    EXPECT_EQ(game_mode, MODE_QUIT);
    EXPECT_EQ(event_computed, 0);
    // No result file is written when the race ends early.
    EXPECT_FALSE(file_size(dir.file("data/kako/ekiden01/last.dat")) > 0);
    EXPECT_TRUE(kit_headless::saw_text(c.wait));
  }
}

// ---- the orders check page ----------------------------------------------------------

void show_orders(int u) {
  // The clicks are queued before the view runs: the right click is ignored and the left click at
  // 10,8 closes the page.
  kit_headless::reset();
  kit_headless::click(10, 8, MOUSE_RIGHT);  // a right click does nothing
  kit_headless::wait_pumps(3);
  kit_headless::click(10, 8);
  ekiden_orders_view(u);
}

TEST_F(NewYearPages, OrdersCheckPageShowsOutcomesOnlyAfterTheStage) {
  const int u = player_univ;
  // The target is stored zero-based and shown as 5位.
  target_place_in_race[u] = 4;
  start_dash_ordered[u] = 1;
  start_dash_trance[u] = 1;
  front_push_order[u][1] = front_hold_order[u][1] = 1;
  front_push_fired[u][1] = front_hold_fired[u][1] = 1;
  front_push_wave[u][1] = 1;
  front_hold_order[u][2] = 1;
  front_hold_recover[u][2] = 0;
  front_hold_fired[u][2] = 1;
  // Row tops for 2区 and 3区; the push outcome is at +20 and the hold outcome at +40.
  const int y2 = 60 * 1 + 100, y3 = 60 * 2 + 100;
  // before the hand-over: no outcome anywhere
  team_stage_now[u] = 0;
  team_finished[u] = 0;
  show_orders(u);
  const Frame before = kit_headless::frames().back();
  EXPECT_TRUE(before.has("「スタート直後に飛び出せ」の指示あり"));
  EXPECT_FALSE(before.has("→ 陶酔状態に入った"));
  EXPECT_FALSE(before.has("→発動"));
  EXPECT_TRUE(before.has("チーム目標順位は5位です"));
  // on stage 3: stages 1 and 2 are over
  team_stage_now[u] = 2;
  show_orders(u);
  const Frame& f = kit_headless::frames().back();
  EXPECT_TRUE(f.has("→ 陶酔状態に入った"));
  EXPECT_EQ(text_at(f, 880, y2 + 20)->text, std::string("→発動した"));
  EXPECT_EQ(text_at(f, 965, y2 + 20)->text, std::string("→成功"));
  EXPECT_EQ(text_at(f, 880, y2 + 40)->text, std::string("→発動せず"));  // both fired: the push acts
  EXPECT_EQ(text_at(f, 880, y3 + 40), nullptr);                         // stage 3 still running
  bool box = false;
  for (const auto& r : f.rects)
    if (r.fill == 1 && r.x1 == 920 && r.y1 == y2 + 20 && r.x2 == 1020 && r.y2 == y2 + 36) box = true;
  EXPECT_TRUE(box);  // over the 粘/スパ letters
  // finished: stage 3's hold fired and failed
  team_finished[u] = 1;
  show_orders(u);
  const Frame& g = kit_headless::frames().back();
  EXPECT_EQ(text_at(g, 880, y3 + 40)->text, std::string("→発動した"));
  EXPECT_EQ(text_at(g, 965, y3 + 40)->text, std::string("→失敗"));
}

TEST_F(NewYearPages, OrdersCheckPageOfAComputerAndOfAnAbsentUniversity) {
  int computer = -1, absent = -1;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (u != player_univ && univ_table[u].in_ekiden01 == 1 && computer < 0) computer = u;
    if (univ_table[u].in_ekiden01 != 1 && absent < 0) absent = u;
  }
  ASSERT_GE(computer, 0);
  ASSERT_GE(absent, 0);
  team_finished[computer] = 1;
  // No start-dash order, forbid or dash, so the first line reads as not having gone out.
  start_dash_ordered[computer] = start_dash_forbidden[computer] = 0;
  start_dash_on[computer] = 0;
  show_orders(computer);
  const Frame f = kit_headless::frames().back();
  int plain = 0;
  for (const auto& t : f.texts) plain += t.text == std::string("指示せず");
  // Nine stages (2..10), each with a push and a hold line, give 18 指示せず.
  EXPECT_EQ(plain, 18);
  EXPECT_FALSE(f.has("発動条件→"));
  EXPECT_TRUE(f.has("指示なしで飛び出さなかった"));
  // no runners: the stage labels only
  show_orders(absent);
  const Frame& g = kit_headless::frames().back();
  EXPECT_FALSE(g.has("1区 "));
  EXPECT_FALSE(g.has("指示せず"));
  // 2区's label is at y 60·1 + 100.
  ASSERT_NE(text_at(g, 2, 160), nullptr);
  EXPECT_EQ(text_at(g, 2, 160)->text, std::string(" 2区"));
}

// ---- the live view's overlays ----------------------------------------------------------

TEST_F(NewYearPages, CallEffectGrowsWithTheCallsSize) {
  const int f = player_univ;
  call_request[f][1] = 1;
  // With the call at row 94 and 5 release rows, the cases expect 12 on rows 91..98; size 1 raises
  // rows 94..98 to 30 and size 2 raises rows 96..98 to 80.
  call_row[1] = 94;
  call_release_rows = 5;
  struct size_case {
    int size;
    int z[10];  // rows 90..99
  } cases[] = {{0, {0, 12, 12, 12, 12, 12, 12, 12, 12, 0}},
               {1, {0, 12, 12, 12, 30, 30, 30, 30, 30, 0}},
               {2, {0, 12, 12, 12, 30, 30, 80, 80, 80, 0}}};
  for (const size_case& c : cases) {
    call_size[f][1] = c.size;
    for (int r = 90; r < 100; ++r) {
      kit_headless::reset();
      clear_frame();
      // The same seed for each row keeps the draws comparable.
      rand_seed(4);
      EXPECT_EQ(ekiden01_call_effect(f, 1, r, 0), c.z[r - 90]) << c.size << " " << r;
      const Frame p = kit_headless::page();
      // Two ellipses are drawn whenever the effect is non-zero.
      EXPECT_EQ(p.ellipses, c.z[r - 90] ? 2 : 0);
      if (c.z[r - 90]) {
        EXPECT_TRUE(p.has("ここで勝負！"));
        // the colour took three draws
        rand_seed(4);
        for (int i = 0; i < 3; ++i) rand_upto(255);
        const int next = rand_upto(1 << 30);
        rand_seed(4);
        ekiden01_call_effect(f, 1, r, 0);
        EXPECT_EQ(rand_upto(1 << 30), next);
      }
    }
  }
  // never with the fixed-point camera, on stage 1 or without a request
  EXPECT_EQ(ekiden01_call_effect(f, 1, 95, 1), 0);
  call_request[f][0] = 1;
  call_row[0] = 94;
  EXPECT_EQ(ekiden01_call_effect(f, 0, 95, 0), 0);
  call_request[f][1] = 0;
  EXPECT_EQ(ekiden01_call_effect(f, 1, 95, 0), 0);
}

TEST_F(NewYearPages, OrdersButtonFollowsTheCameraSide) {
  for (int facing : {0, 1}) {
    kit_headless::reset();
    clear_frame();
    ekiden01_orders_button(facing);
    const Frame p = kit_headless::page();
    // Facing 1 puts the button at x 888, otherwise at x 130, in a 112 × 16 box at y 160.
    const int x = facing == 1 ? 888 : 130;
    ASSERT_NE(text_at(p, x, 160), nullptr) << facing;
    EXPECT_EQ(text_at(p, x, 160)->text, std::string("指示内容確認へ"));
    bool box = false;
    for (const auto& r : p.rects) box |= r.fill == 1 && r.x1 == x && r.y1 == 160 && r.x2 == x + 112 && r.y2 == 176;
    EXPECT_TRUE(box) << facing;
  }
  // a click opens the check page of a university in the race, not of another
  int absent = 0;
  while (univ_table[absent].in_ekiden01 == 1) ++absent;
  struct click_case {
    int f, fixed, x;
    bool opens;
  } cases[] = {{player_univ, 0, 900, true}, {player_univ, 0, 140, true}, {player_univ, 1, 900, false},
               {absent, 0, 900, false}};
  for (const click_case& c : cases) {
    relay_kit_start(0);  // a fresh window: the last case's script ran out
    game_mode = MODE_RUNNING;
    // y 165 is inside the button; x 900 and x 140 each lie inside one of the two button positions.
    kit_headless::click(c.x, 165);
    kit_headless::wait_pumps(2);
    kit_headless::click(10, 8);  // closes the check page when it is open
    bool opened = false;
    // Polls up to 20 passes, pumping between them, until a click is taken.
    for (int i = 0; i < 20 && !opened; ++i) {
      opened = ekiden01_orders_button_clicked(c.f, c.fixed);
      pump_messages();
    }
    EXPECT_EQ(opened, c.opens) << c.f << " " << c.fixed << " " << c.x;
    EXPECT_EQ(kit_headless::saw_text("の指示内容一覧"), c.opens);
  }
}

}  // namespace

// The runner line of the pre-race pages: each best with its rank on the
// stage; a best nobody has run leaves its cell empty, rank and all.
TEST_F(NewYearPages, RunnerLineLeavesABestNobodyRanEmpty) {
  const int u = player_univ;
  const int32_t id = stage_entrant[u][0];
  ASSERT_GE(id, 0);
  senshu_univ_rec& r = senshu_univ_table[id];
  // 700 s is shown as 11分40秒 (700 = 11 × 60 + 40) and ranked first on the stage.
  r.best_5000 = 700;  // the stage's fastest
  r.best_half = NO_BEST_TIME;
  clear_frame();
  // Draws the runner line for stage index 0 at y 80.
  runner_stat_row(u, 0, 80, false, 100);
  const Frame f = kit_headless::page();
  ASSERT_NE(text_at(f, 200, 80), nullptr);
  EXPECT_EQ(text_at(f, 200, 80)->text, std::string("11分40秒(1位)"));
  // The 10000 m cell at x 340 is drawn; the half-marathon cell at x 480 is left empty.
  EXPECT_NE(text_at(f, 340, 80), nullptr);
  EXPECT_EQ(text_at(f, 480, 80), nullptr) << text_at(f, 480, 80)->utf8();
}
