// A headless kit, a temporary game folder with the shipped name parts and a
// fresh season world for the school-year tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../season/season_world.h"

class SchoolYear : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Keeps the window open after the steps queued so far.
  void idle();
  // Drops the queued script.
  void restart_script();
  std::string read(const char* relative) const { return read_file(folder->file(relative)); }
  void write(const char* relative, const std::string& bytes) const;
  long long size(const char* relative) const;
  std::unique_ptr<season_temp_folder> folder;
};

// The text of the current page and of every kept frame, as UTF-8 (for failures).
std::string page_dump();
