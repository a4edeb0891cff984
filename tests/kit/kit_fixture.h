#pragma once

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"

// A headless kit started for each test, with an empty script.
class HeadlessKit : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_headless::use();
    kit_headless::reset();
    kit_headless::set_guard(100000, 0);
    set_screen_mode(1024, 768, 16, 60);
    ASSERT_EQ(kit_start(), 0);
    font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
  }
  void TearDown() override {
    kit_end();
    kit_headless::use(false);
  }
  int font16 = -1;
};
