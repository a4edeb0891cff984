// The time analysis over a relay really run and its previous-edition file
// loaded back: the live table and the previous edition's, and their speed
// graphs, show the same; and a high-school previous edition by slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "page_text.h"
#include "race/race.h"
#include "race_tools/time_analysis.h"
#include "race_view/race_view.h"
#include "relay_test_util.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

std::vector<std::string> page_lines() {
  std::vector<std::string> out;
  for (const kit_headless::Text& t : kit_headless::page().texts)
    out.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.utf8());
  return out;
}

std::vector<std::string> graph_lines(const graph_page& g) {
  std::vector<std::string> out;
  for (const graph_text& t : g.texts) out.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.text);
  for (const graph_line& l : g.lines)
    out.push_back(std::to_string(l.x1) + "," + std::to_string(l.y1) + "," + std::to_string(l.x2) + "," +
                  std::to_string(l.y2) + "," + std::to_string(l.color) + "," + std::to_string(l.thickness));
  return out;
}

TEST(TimeAnalysisEdition, LiveAndLoadedEditionAgree) {
  relay_game_dir dir;
  relay_kit_start();
  const univ_relay_desc& d = relay_ekiden10;
  build_relay_world(11);
  ASSERT_TRUE(load_course_relay(d));
  place_all_entries(d);
  vacation_active = 1;
  event_computed = 0;
  rand_seed(11);
  univ_ekiden_race(d);
  vacation_active = 0;
  ASSERT_TRUE(load_last_race_univ(d.race_code));
  finished_count = UNIV_COUNT;  // the view at the finish
  analysis_scroll_x = 0;
  analysis_sort_column = 1;
  for (int k = 0; k < race_stage_count; ++k) {
    SCOPED_TRACE(k);
    analysis_stage = k;
    ASSERT_TRUE(analysis_load_univ(d.race_code, 0));
    univ_time_analysis_draw(d.race_code);
    const std::vector<std::string> live = page_lines();
    const int first = analysis_row_runner[0], second = analysis_row_runner[1];
    int rows = 0;
    for (int r : analysis_row_runner) rows += r >= 0 ? 1 : 0;
    EXPECT_EQ(rows, d.teams);
    graph_page live_graph, last_graph;
    speed_transition_layout(first, ANALYSIS_UNIV, 0, d.race_code, second, live_graph);
    ASSERT_TRUE(analysis_load_univ(d.race_code, 1));
    univ_replay_time_analysis_draw(d.race_code);
    EXPECT_EQ(page_lines(), live);
    speed_transition_layout(first, ANALYSIS_UNIV, 1, d.race_code, second, last_graph);
    EXPECT_EQ(graph_lines(last_graph), graph_lines(live_graph));
    EXPECT_GT(live_graph.lines.size(), 100u);
  }
  relay_kit_stop();
}

// A high-school previous edition by slot: the rows come from
// last_race_runner_list, the speed graph finds the runner's slot there and
// reads race_senshu_koukou_table; the live tables are not read.
TEST(TimeAnalysisEdition, HighSchoolPreviousEditionBySlot) {
  qvtest::game_dir dir{"qv_analysis_koukou"};
  qvtest::race_kit_start(0, 200000);
  for (eikyou_rec& e : eikyou_table) e = eikyou_rec{-1, 0, -1};
  koukou_last_schools = 2;
  koukou_field_schools = 0;  // the live field is another meet's
  last_race_stage_count = 5;
  for (int k = 0; k < MAX_STAGES; ++k) last_course_rows[k] = k < 5 ? 30 : 0;
  *view_slots_wide.finished_count = 2;
  for (int i = 0; i < 2; ++i) {
    last_race_school_list[i] = 400 + i;
    name_to(koukou_table[400 + i].name, i == 0 ? "東校" : "西校");
    for (int j = 0; j < 15; ++j) last_race_runner_list[15 * i + j] = 5000 + 15 * i + j;
  }
  // runner 5015 (slot 15) ran stage 2 for school 401
  eikyou_rec& e = eikyou_table[5015];
  e = eikyou_rec{5015, 401, 2};
  name_to(e.name, "走者");
  e.grade = 3;
  e.raw_time = e.run_time = 900;
  senshu_koukou_rec& r = race_senshu_koukou_table[15];
  r.grade = 3;
  for (int row = 0; row < 30; ++row) r.stage_times[2][row] = 30.0;
  senshu_koukou_table[5015].grade = 0;  // the live record is another runner's now
  qvtest::write_file(dir.file("data/kako/tikutaikai/eikyou4.dat"),
                     std::string(reinterpret_cast<const char*>(eikyou_table), sizeof eikyou_table));
  ASSERT_TRUE(analysis_load_koukou(2, 4, 1));
  EXPECT_FALSE(analysis_load_koukou(2, 11, 1));  // no such region
  analysis_stage = 2;
  analysis_page = 0;
  koukou_replay_time_analysis_draw(2, 4);
  EXPECT_EQ(analysis_row_runner[0], 5015);
  EXPECT_EQ(analysis_row_runner[1], -1);
  EXPECT_EQ(text_at(kit_headless::page(), 150, 150), std::string("西校"));
  EXPECT_EQ(text_at(kit_headless::page(), 500, 651), std::string("1/1頁"));
  graph_page g;
  speed_transition_layout(5015, ANALYSIS_KOUKOU, 1, 2, -1, g);
  bool titled = false;
  for (const graph_text& t : g.texts) titled |= t.text == "3区(3.0km) スピード推移グラフ　走者(3年) 西校 ";
  EXPECT_TRUE(titled);
  EXPECT_EQ(g.lines.size(), 2u + 3u + 4u + 29u);  // axes, km lines, speed grid, the curve
  qvtest::race_kit_stop();
}

}  // namespace
