/*
 * Sets up and tears down the hub screen tests. Each test starts a headless kit with the four
 * global fonts, a temporary game folder, the small season world and recording turn routines. It
 * then puts the game on the news screen with every runner-screen tab, selection and page at zero.
 * run_main and run_screen drive a screen to the end of the headless script, then check that no
 * guard tripped and no scripted step is left; fresh_window restarts the kit within a test. The
 * free helpers point the runner screen at a runner and search the kept frames for a CP932 text.
 */
#include "screens_fixture.h"

#include "frame/frame.h"
#include "kit/cp932.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "turn_fixture.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

// Starts the kit headless on a 1024x768, 16-bit screen and creates the four font handles. A
// failing ASSERT_EQ returns only from this helper, so the caller goes on after a failed start,
// with the failure recorded.
void start_headless_kit() {
  kit_headless::use();
  kit_headless::reset();
  kit_headless::set_guard(20000, 0);
  kit_headless::record_frames(400);
  set_screen_mode(1024, 768, 16, 60);
  ASSERT_EQ(kit_start(), 0);
  font40 = CreateFontToHandle(nullptr, 40, 3, -1, -1, -1, 0, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
  font12 = CreateFontToHandle(nullptr, 12, -1, -1, -1, -1, 0, -1);
  font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
}

}  // namespace

// Ends the running kit before starting a new one, so a window closed earlier in the test stays
// behind. game_mode is reset because a closed window leaves it at quit.
void ScreensTest::fresh_window() {
  kit_end();
  start_headless_kit();
  game_mode = MODE_RUNNING;
}

void ScreensTest::SetUp() {
  start_headless_kit();
  folder = std::make_unique<season_temp_folder>();
  season_world_build(4321);
  // The recorders are emptied before they are installed, so each test starts with no recorded turn
  // calls.
  turn_calls.clear();
  turn_actions.clear();
  install_turn_recorders();
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_NEWS;
  runner_screen_tab = 0;
  shown_univ = shown_koukou = shown_senshu_univ = shown_senshu_koukou = 0;
  runner_screen_koukou_page = runner_screen_univ_page = runner_screen_runner_page = 0;
}

void ScreensTest::TearDown() {
  // Undoes SetUp in reverse: the routines and settings go back to their defaults before the folder
  // is dropped, and the kit ends before headless mode is switched off.
  season_routines_reset();
  turn_actions.clear();
  season_settings_defaults();
  folder.reset();
  kit_end();
  kit_headless::use(false);
}

void ScreensTest::expect_script_done() {
  EXPECT_FALSE(kit_headless::guard_tripped())
      << kit_headless::guard_message() << "\nlast page:\n" << kit_headless::page().dump();
  // A step left over means the screen returned before the script expected it to.
  EXPECT_EQ(kit_headless::steps_left(), 0u);
}

void ScreensTest::run_main() {
  game_mode = MODE_RUNNING;
  game_main_root();
  expect_script_done();
}

// Pumping stops early once pump_messages returns nonzero; any steps still left then fail the
// check.
void ScreensTest::run_screen(void (*screen)()) {
  screen();
  // A screen returns as soon as it has acted; the steps left (releases,
  // waits) are played out so that the script is checked whole.
  while (kit_headless::steps_left() > 0 && pump_messages() == 0) {
  }
  expect_script_done();
}

// id must be a valid index of senshu_univ_table; the runner's university is read from his row.
void show_univ_runner(int32_t id) {
  runner_screen_tab = 1;
  shown_senshu_univ = id;
  shown_univ = senshu_univ_table[id].univ_id;
  game_screen = SCREEN_RUNNER;
}

void show_koukou_runner(int32_t id) {
  runner_screen_tab = 0;
  shown_senshu_koukou = id;
  shown_koukou = senshu_koukou_table[id].koukou_id;
  game_screen = SCREEN_RUNNER;
}

// Walks the kept frames from the newest back, so the latest drawing of the text is returned.
const kit_headless::Frame* last_frame_with(const char* cp932) {
  const auto& frames = kit_headless::frames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->has(cp932)) return &*it;
  return nullptr;
}

const kit_headless::Frame* first_frame_with(const char* cp932) {
  for (const auto& f : kit_headless::frames())
    if (f.has(cp932)) return &f;
  return nullptr;
}

std::string utf8(const char* cp932) { return cp932_to_utf8(cp932); }
