// Shared pieces of the frame tests: a temporary game folder built from the
// shipped data, a headless kit session with the fonts of start-up, and small
// file helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "test_support.h"

// A fresh game folder made from gamedata/: the data files and
// settei/windowmode.dat are copied, the figures and images linked. It is the
// game root while it lives.
class game_folder : public qvtest::game_dir {
 public:
  game_folder() : game_dir("qv_frame", {"data", "settei/windowmode.dat"}, true) {}
};

using qvtest::file_size;
using qvtest::read_file;
using qvtest::write_file;
std::string i32_bytes(std::initializer_list<int32_t> values);

// Game folder plus a headless script; the kit is started by game_start itself
// (program tests) or by start_kit() (screen tests).
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the headless kit and makes the four fonts as start-up does.
  void start_kit();
  // Runs the program and checks that the script ran to its end without the
  // guard tripping (a step waiting for a text that never came).
  int run_game();
  void expect_script_done();

  std::unique_ptr<game_folder> folder;
  bool kit_started = false;
};

// The last recorded frame that holds the text, or nullptr.
const kit_headless::Frame* last_frame_with(const char* cp932);
