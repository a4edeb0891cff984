// Shared pieces of the hub screen tests: a headless kit with the fonts of
// start-up, a game folder in memory-backed storage, the small season world
// (5 April of year 1, player's university 0 and high school 0) and the turn's
// event routines replaced by recorders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "season_world.h"

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs game_main_root from the screen set in game_screen (game_mode 10)
  // until the script has run out, and checks that every step was used.
  void run_main();
  // A new window (closed windows stay closed): the kit again, an empty
  // script and recorder, game_mode 10.
  void fresh_window();
  // Runs one screen function until it returns, then the rest of the script,
  // with the same checks.
  void run_screen(void (*screen)());
  void expect_script_done();
  std::unique_ptr<season_temp_folder> folder;
};

// Opens the runner screen (game_screen 1) on a runner and his team, on the
// university or the high-school tab.
void show_univ_runner(int32_t id);
void show_koukou_runner(int32_t id);

// The last kept frame that holds the text, or nullptr.
const kit_headless::Frame* last_frame_with(const char* cp932);
// The first kept frame that holds the text, or nullptr.
const kit_headless::Frame* first_frame_with(const char* cp932);
// The text of a CP932 string as UTF-8, for failure messages.
std::string utf8(const char* cp932);
