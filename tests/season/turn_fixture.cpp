/*
 * Supplies the SeasonTurn fixture: a headless kit with two fonts, a scratch folder, and a world
 * built from seed 1234. Every calendar routine in season_routines is replaced by a recorder. Each
 * recorder appends its name to turn_calls and sets the flag the turn checks (entry_screen_open for
 * entries, event_computed for races, the per-area computed arrays). It then runs any action a test
 * registered under that name in turn_actions. TearDown restores the real routines and the default
 * settings.
 */
#include "turn_fixture.h"

#include <filesystem>

#include "kit/headless.h"
#include "kit/kit.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "season/turn_logs.h"
#include "world/world.h"

std::vector<std::string> turn_calls;
std::map<std::string, std::function<void()>> turn_actions;

namespace {

// A name with no registered action does nothing, so tests register actions only for the routines
// they want to steer.
void act(const std::string& name) {
  auto it = turn_actions.find(name);
  if (it != turn_actions.end()) it->second();
}

void entry(const char* name) {
  // The "(open)" suffix is added only when the entry screen is already open, which tells a
  // re-entry from a fresh entry. The flag is set afterwards, so the next call sees it.
  turn_calls.push_back(entry_screen_open == 1 ? std::string(name) + "(open)" : std::string(name));
  entry_screen_open = 1;
  act(name);
}
void race(const char* name) {
  turn_calls.push_back(name);
  // Marks the event computed, as a real race would, so the turn can tell it has already run.
  event_computed = 1;
  act(name);
}
void plain(const char* name) {
  turn_calls.push_back(name);
  act(name);
}

// Each macro defines a recorder that forwards its own name. For example, QV_RACE(half03_race)
// defines rec_half03_race(), which calls race("half03_race").
#define QV_ENTRY(n) \
  void rec_##n() { entry(#n); }
#define QV_RACE(n) \
  void rec_##n() { race(#n); }
#define QV_PLAIN(n) \
  void rec_##n() { plain(#n); }

QV_ENTRY(univ_5000m_entry)
QV_RACE(univ_5000m_race)
QV_ENTRY(univ_10000m_entry)
QV_RACE(univ_10000m_race)
QV_ENTRY(univ_half_entry)
QV_RACE(univ_half_race)
QV_ENTRY(yosen11_entry)
QV_PLAIN(yosen11_prediction)
QV_RACE(yosen11_race)
QV_ENTRY(yosen01_entry)
QV_PLAIN(yosen01_prediction)
QV_RACE(yosen01_race)
QV_ENTRY(half03_entry)
QV_RACE(half03_race)
QV_ENTRY(ekiden10_entry)
QV_PLAIN(ekiden10_prediction)
QV_RACE(ekiden10_race)
QV_ENTRY(ekiden11_entry)
QV_PLAIN(ekiden11_prediction)
QV_RACE(ekiden11_race)
QV_ENTRY(ekiden01_entry)
QV_PLAIN(ekiden_ai_prediction)
QV_RACE(ekiden01_race)
QV_ENTRY(koukou_1500m_entry)
QV_RACE(koukou_1500m_race)
QV_ENTRY(koukou_5000m_entry)
QV_RACE(koukou_5000m_race)
QV_ENTRY(koukou_10000m_entry)
QV_RACE(koukou_10000m_race)
QV_ENTRY(yosenkoukou_entry)
QV_ENTRY(tikutaikai_entry)
QV_ENTRY(ekidenkoukou_entry)
QV_RACE(ekidenkoukou_race)
QV_ENTRY(ekidenima_entry)
QV_RACE(ekidenima_race)
QV_ENTRY(summer_camp)
QV_PLAIN(year_end_finances)
QV_PLAIN(school_year_turnover)

void rec_yosenkoukou_race(int p) {
  // Area races carry their index in the name: p = 3 records "yosenkoukou_race:3". An action must
  // be registered under that full name.
  std::string name = "yosenkoukou_race:" + std::to_string(p);
  turn_calls.push_back(name);
  // Marks only area p as done; the other areas are unaffected.
  yosenkoukou_computed[p] = 1;
  act(name);
}
void rec_tikutaikai_race(int t) {
  std::string name = "tikutaikai_race:" + std::to_string(t);
  turn_calls.push_back(name);
  tikutaikai_computed[t] = 1;
  act(name);
}
bool rec_save_game() {
  turn_calls.push_back("save_game");
  act("save_game");
  // Always reports success; an action can still change game_mode to stop the turn.
  return true;
}

}  // namespace

void install_turn_recorders() {
  season_routine_table& t = season_routines;
// QV_SET(n) assigns rec_n to the member of the same name, so each routine set here needs a
// matching recorder above.
#define QV_SET(n) t.n = rec_##n;
  QV_SET(univ_5000m_entry) QV_SET(univ_5000m_race) QV_SET(univ_10000m_entry) QV_SET(univ_10000m_race)
  QV_SET(univ_half_entry) QV_SET(univ_half_race) QV_SET(yosen11_entry) QV_SET(yosen11_prediction)
  QV_SET(yosen11_race) QV_SET(yosen01_entry) QV_SET(yosen01_prediction) QV_SET(yosen01_race)
  QV_SET(half03_entry) QV_SET(half03_race) QV_SET(ekiden10_entry) QV_SET(ekiden10_prediction)
  QV_SET(ekiden10_race) QV_SET(ekiden11_entry) QV_SET(ekiden11_prediction) QV_SET(ekiden11_race)
  QV_SET(ekiden01_entry) QV_SET(ekiden_ai_prediction) QV_SET(ekiden01_race) QV_SET(koukou_1500m_entry)
  QV_SET(koukou_1500m_race) QV_SET(koukou_5000m_entry) QV_SET(koukou_5000m_race) QV_SET(koukou_10000m_entry)
  QV_SET(koukou_10000m_race) QV_SET(yosenkoukou_entry) QV_SET(yosenkoukou_race) QV_SET(tikutaikai_entry)
  QV_SET(tikutaikai_race) QV_SET(ekidenkoukou_entry) QV_SET(ekidenkoukou_race) QV_SET(ekidenima_entry)
  QV_SET(ekidenima_race) QV_SET(summer_camp) QV_SET(year_end_finances) QV_SET(school_year_turnover)
  QV_SET(save_game)
#undef QV_SET
}

void SeasonTurn::SetUp() {
  kit_headless::use();
  kit_headless::reset();
  kit_headless::set_guard(1000000000, 0);
  kit_headless::record_frames(256);
  set_screen_mode(1024, 768, 16, 60);
  // ASSERT ends SetUp here if the kit fails to start, before the fonts and world are made.
  ASSERT_EQ(kit_start(), 0);
  font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
  folder = std::make_unique<season_temp_folder>();
  // A fixed seed gives every test the same starting world.
  season_world_build(1234);
  turn_calls.clear();
  turn_actions.clear();
  // Installed after turn_calls and turn_actions are cleared, so each test starts with an empty
  // record and no actions.
  install_turn_recorders();
  season_log_failures = 0;
}

void SeasonTurn::TearDown() {
  // Puts the real routines back, so code running after this fixture sees the game's own calendar.
  season_routines_reset();
  turn_actions.clear();
  season_settings_defaults();
  // Dropping the folder object ends the scratch folder's lifetime before the kit shuts down.
  folder.reset();
  kit_end();
  kit_headless::use(false);
}

void SeasonTurn::set_date(int year, int month, int day) {
  game_year = year;
  game_month = month;
  game_day = day;
}

void SeasonTurn::restart_script() {
  // Clears any queued steps and sets the same guard SetUp uses.
  kit_headless::reset();
  kit_headless::set_guard(1000000000, 0);
}

// Idle pumps with a very large budget keep the window open through whatever the turn draws.
void SeasonTurn::idle() { kit_headless::wait_pumps(1000000000); }

void SeasonTurn::press_a_key_soon() {
  restart_script();
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_A);
  idle();
}

void SeasonTurn::turn() {
  // An idle script is queued only when none is left, so a script queued before turn() is kept.
  if (kit_headless::steps_left() == 0) idle();
  // Each call enters process_turn in MODE_PROCESS_TURN, including re-entries after the turn
  // stopped to wait.
  game_mode = MODE_PROCESS_TURN;
  process_turn();
}

bool SeasonTurn::exists(const char* relative) const { return std::filesystem::exists(folder->file(relative)); }
