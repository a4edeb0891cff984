// Shared by the race view tests: a headless kit with the shipped figures and a
// small hand-made relay whose row times the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "kit/headless.h"
#include "univ_ekiden/relay_view.h"
#include "relay_test_util.h"

class RaceViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A relay (November unless `relay` says otherwise) over `stages` stages of
  // `rows` rows each, flat, nobody in it yet; the race_view fields at their
  // start-up values.
  void make_course(int stages, int rows);
  // Puts university u in the race with every row taking `row_time` seconds,
  // its final place and total, and a runner on each stage (his row times,
  // stage time and, as his stage place, the team's final place; fatigue 37).
  void enter_team(int u, double row_time, int final_place);
  relay_view_source source() const { return relay_live_source(*relay); }
  // A previous edition of the relay as the loader leaves a compact file, over
  // `stages` stages of `rows` rows, nobody in it yet (year 2).
  void make_edition(int stages, int rows);
  // Puts university u in the edition like enter_team, its runners in the next
  // free slots of the edition's runner table (slot order is entry order, so a
  // slot is not the runner's id); their names "前回u_k".
  void enter_edition_team(int u, double row_time, int final_place);
  int edition_slots = 0;
  // Texts of the current page as UTF-8 "x,y,text" lines.
  static std::string page_texts();
  static const kit_headless::Text* find(const char* cp932);
  // An Enter held over a few pumps, so that a pass sees it whatever pumps in between.
  static void enter_held();
  // Holds the keys together for exactly one pass: the last one down is the first one up.
  static void hold(std::initializer_list<int> keys);
  const univ_relay_desc* relay = &relay_ekiden11;
  qvtest::game_dir dir{"qv_view", {"data/kukansuu", "data/hyoukousa", "data/meisei"}, true};
};

// A case of the view-time keys: the keys held for one pass from `from` seconds.
struct view_time_case {
  const char* what;
  double from;
  std::initializer_list<int> keys;
  double want;
};

// The race_view fields and animation clocks at their start-up values.
void reset_race_view_fields();

// The watch's key script over a relay view (an hour on, the lap times, the
// near camera, the other facing, the next target, the top-down camera, a fixed
// point at 2区 5.0 km with its runners' order, the E and R pages with another
// stage each, the strip to the finish, the course page), calling `shot` with
// a step name where the watch takes a picture. The view is left running.
void view_key_script(const std::function<void(const char*)>& shot);
