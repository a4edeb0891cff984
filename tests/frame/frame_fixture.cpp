/*
 * Sets up and tears down the frame test fixture. `SetUp` switches the kit to its headless mode,
 * clears the script, arms the guard and frame recording, builds a fresh game folder and resets the
 * game globals the tests rely on. `start_kit` is needed only by tests that drive screens directly,
 * and `TearDown` undoes both in reverse order.
 */
#include "frame_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/frame.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "world/game_state.h"

namespace fs = std::filesystem;

std::string i32_bytes(std::initializer_list<int32_t> values) {
  std::string s;
  // Appends each value's 4 bytes in host byte order, which is the layout the settings files are
  // compared against.
  for (int32_t v : values) s.append(reinterpret_cast<const char*>(&v), 4);
  return s;
}

void FrameTest::SetUp() {
  kit_headless::use();
  kit_headless::reset();
  kit_headless::set_guard(30000, 0);
  kit_headless::record_frames(256);
  folder = std::make_unique<game_folder>();
  game_mode = MODE_TITLE;
  game_screen = SCREEN_MENU;
  vacation_active = 0;
  entry_screen_open = 0;
}

void FrameTest::TearDown() {
  // `kit_started` is set only after `kit_start` succeeded, so a failed start never calls
  // `kit_end`.
  if (kit_started) kit_end();
  kit_started = false;
  kit_headless::use(false);
  folder.reset();
}

void FrameTest::start_kit() {
  set_screen_mode(1024, 768, 16, 60);
  ASSERT_EQ(kit_start(), 0);
  kit_started = true;
  // The fonts can only be made once the kit is running.
  font40 = CreateFontToHandle(nullptr, 40, 3, -1, -1, -1, 0, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
  font12 = CreateFontToHandle(nullptr, 12, -1, -1, -1, -1, 0, -1);
  font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
}

int FrameTest::run_game() {
  int rc = game_start();
  // The checks run whatever `game_start` returned.
  expect_script_done();
  return rc;
}

void FrameTest::expect_script_done() {
  EXPECT_FALSE(kit_headless::guard_tripped())
      << kit_headless::guard_message() << "\nlast page:\n"
      << (kit_headless::frames().empty() ? std::string() : kit_headless::frames().back().dump());
  // Zero left means every scripted step was consumed.
  EXPECT_EQ(kit_headless::steps_left(), 0u);
}

const kit_headless::Frame* last_frame_with(const char* cp932) {
  const auto& frames = kit_headless::frames();
  // Searches from the newest recorded frame backwards.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->has(cp932)) return &*it;
  return nullptr;
}
