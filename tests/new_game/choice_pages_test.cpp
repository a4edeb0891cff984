// The two choice pages of the easy start run on their own, on a small world
// whose strengths are known: the facility cycles and the purchase-year
// prompt, the roster swaps by place, Escape in a prompt, the list paging.
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "kit/kit.h"
#include "new_game/new_game.h"
#include "new_game_fixture.h"
#include "season/growth.h"
#include "season/season_settings.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

class ChoicePage : public ::testing::Test {
 protected:
  void SetUp() override {
    use();
    reset();
    set_guard(30000, 0);
    record_frames(16);
    folder = std::make_unique<new_game_folder>();
    set_screen_mode(1024, 768, 16, 60);
    ASSERT_EQ(kit_start(), 0);
    font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
    font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
    for (int32_t& m : univ_runner_model) m = -1;
    for (int32_t& m : koukou_runner_model) m = -1;
    game_mode = MODE_RUNNING;
    game_year = 1;
    new_game_setup = 1;
  }
  void TearDown() override {
    kit_end();
    use(false);
    new_game_setup = 0;
    folder.reset();
  }
  void expect_script_used() {
    EXPECT_FALSE(guard_tripped()) << guard_message() << "\nlast page:\n"
                                  << (frames().empty() ? std::string() : frames().back().dump());
    EXPECT_EQ(steps_left(), 0u);
  }
  std::unique_ptr<new_game_folder> folder;
};

// University u's runners are the slower the higher u: its place in the
// half-marathon ranking is u + 1. Ten New-Year and eight November seeds, ten
// universities a division, so the decision is valid.
void known_universities() {
  rand_seed(3);
  new_game_facilities();
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    r.univ_id = i % UNIV_COUNT;
    r.grade = 4 - i / 400;
    r.theory_times[2] = 3600 + 10 * r.univ_id + i / UNIV_COUNT % 10;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_table[u].seed_ekiden01 = univ_table[u].in_ekiden10 = u < 10;
    univ_table[u].seed_ekiden11 = u < 8;
    game_flags[GF_TAIKOUSEN_DIVISION + u] = u / 10 + 1;
  }
  school_screen_facilities = 1;
  school_screen_univ_page = 0;
}

TEST_F(ChoicePage, UniversityFacilityCyclesYearPromptAndRosterSwap) {
  known_universities();
  const int u = 5;
  shown_univ = u;
  for (int row = 0; row < FACILITY_DEFINED_ROWS; ++row) facility_table[row].owned[u] = 0;
  facility_table[2].owned[u] = 1;
  facility_table[0].bought_year[u] = -40;
  facility_table[4].bought_year[u] = -3;
  const int meisei = univ_table[u].meisei = 250;

  wait_text("この大学で決定");
  click(160, 117);  // dormitory 2 -> the luxury one, its purchase year as it was (0)
  wait_text("高級ホテルな感じの寮(使用可能年数あと29年)");
  click(160, 117);  // -> none
  wait_text("寮なし");
  click(540, 117);  // 年変 without a dormitory: no prompt
  click(160, 117);  // -> the eco dormitory, bought in year -40
  wait_text("かなりエコな木造の寮(使用可能年数あと59年)");
  click(540, 117);
  wait_text("現在 -40 年取得ですが、-97から0までの範囲で入力願います(ESCでキャンセル)");
  type("-97\r");
  wait_text("かなりエコな木造の寮(使用可能年数あと2年)");
  click(160, 147);  // no scheme -> スポーツ推薦制度, bought in year 1
  wait_text("スポーツ推薦制度(あと1年)");
  click(385, 85);
  wait_text("現在 250 ですが、1から100000までの範囲で入力願います(ESCでキャンセル)");
  type("\x1b");
  wait_text("この大学で決定");
  click(975, 275);
  wait_text("現在6位ですが、1から40までの範囲で入力願います(ESCでキャンセル)");
  type("1\r");  // university 0's runners come here, university 5's go there
  wait_text("この大学で決定");
  click(975, 275);
  wait_text("現在1位ですが、1から40までの範囲で入力願います(ESCでキャンセル)");
  type("1\r");  // its own place: nothing moves
  wait_text("この大学で決定");
  click(900, 5);
  choose_university();
  expect_script_used();

  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(shown_univ, u);
  EXPECT_FALSE(saw_text("取得した年を変更できます") && saw_text("現在 0 年取得ですが"));
  EXPECT_EQ(facility_table[0].owned[u], 1);
  EXPECT_EQ(facility_table[0].bought_year[u], -97);
  EXPECT_EQ(facility_table[3].owned[u] | facility_table[2].owned[u] | facility_table[1].owned[u], 0);
  EXPECT_EQ(facility_table[3].bought_year[u], 0);
  EXPECT_EQ(facility_table[4].owned[u], 1);
  EXPECT_EQ(facility_table[4].bought_year[u], 1);
  EXPECT_EQ(univ_table[u].meisei, meisei);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const int was = i % UNIV_COUNT;
    const int now = was == u ? 0 : was == 0 ? u : was;
    ASSERT_EQ(senshu_univ_table[i].univ_id, now) << i;
  }
  // The decision sets every university's funds from the rows it owns: here
  // the eco dormitory and the sports scheme add nothing.
  EXPECT_EQ(univ_table[u].funds, 2000);
}

// A facility name that fills its whole field leaves no NUL: the page shows
// it cut at the field's end, as the school screen does, never running on
// into the description stored behind it; owned, not owned and in the upkeep
// list alike.
TEST_F(ChoicePage, FacilityNamesFillingTheirFieldAreCutAtItsEnd) {
  known_universities();
  const int u = 3;
  shown_univ = u;
  std::string name;
  for (int k = 0; k < 50; ++k) name += "栄";  // 100 bytes
  for (int row : {7, 8}) {
    facility_kind& f = facility_table[row];
    std::memcpy(f.name, name.data(), 100);
    f.name[100] = 'X';
    std::strcpy(f.description[0], "説明");
    f.bought_year[u] = 0;
    f.yuukou_nensuu = 3;
    f.nen_ijihi = 800;
  }
  facility_table[7].owned[u] = 1;
  facility_table[8].owned[u] = 0;
  Frame seen;
  wait_text("この大学で決定");
  call([&seen] { seen = page(); });
  click(900, 5);
  choose_university();
  expect_script_used();

  const auto at = [&seen](int x, int y) -> std::string {
    for (const Text& t : seen.texts)
      if (t.x == x && t.y == y) return t.text;
    return "(nothing)";
  };
  EXPECT_EQ(at(150, 172), name + "(あと2年)") << seen.dump();
  EXPECT_EQ(at(150, 202), name + "なし");
  EXPECT_EQ(at(650, 442), name + " 800");  // row 7 of the upkeep list
  EXPECT_EQ(at(150, 472), name + " 800");  // row 8
}

// Schools get slower with their id, so school s is national place s + 1;
// school 1740 lies alone on the last of the 88 list pages.
void known_schools() {
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
    senshu_koukou_rec& r = senshu_koukou_table[h];
    r.koukou_id = h % KOUKOU_COUNT;
    r.grade = 3 - h / 8705;
    r.best_1500 = r.best_5000 = r.best_10000 = 240.0 + 0.01 * r.koukou_id + 0.0001 * (h / KOUKOU_COUNT);
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    char name[NAME_LEN];
    std::snprintf(name, sizeof name, "K%d", s);
    copy_name(koukou_table[s].name, name);
    koukou_table[s].meisei = 10;
  }
  koukou_rankings_update();
  shown_koukou = 0;
  school_screen_koukou_page = 0;
}

TEST_F(ChoicePage, HighSchoolPagingAndSwapWithTheNationalPlace) {
  known_schools();
  wait_text("この高校で決定");
  click(10, 110);  // 前頁 on the first page wraps to the last
  wait_text("88/88");
  click(10, 176 + 24 * 3 + 5);  // an empty row of the last page: nothing
  click(10, 176 + 5);
  wait_text("ID 1740");
  click(160, 355);
  wait_text("現在全国1741位ですが、1から1741までの範囲で入力願います(ESCでキャンセル)");
  type("1\r");  // school 0's runners come here
  wait_text("この高校で決定");
  click(385, 65);
  wait_text("名声を変更できます");
  type("\x1b");  // the rankings are still recomputed
  wait_text("この高校で決定");
  bool recomputed = false;
  call([&recomputed] {
    const auto& kept = frames();
    for (size_t k = kept.size() >= 4 ? kept.size() - 4 : 0; k < kept.size(); ++k)
      for (const Text& t : kept[k].texts) recomputed |= t.text == "走り込み中です…";
  });
  click(78, 110);  // 次頁 on the last page wraps to the first
  wait_text("1/88");
  click(900, 5);
  choose_koukou();
  expect_script_used();

  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(shown_koukou, 1740);
  EXPECT_EQ(koukou_table[1740].meisei, 10);
  EXPECT_EQ(koukou_table[1740].top7_rank_national[0], 0);
  EXPECT_EQ(koukou_table[0].top7_rank_national[0], 1740);
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
    const int was = h % KOUKOU_COUNT;
    const int now = was == 1740 ? 0 : was == 0 ? 1740 : was;
    ASSERT_EQ(senshu_koukou_table[h].koukou_id, now) << h;
  }
  EXPECT_TRUE(recomputed);
}

}  // namespace
