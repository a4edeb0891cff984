// Shared by the 3D figure tests: a headless kit over the shipped game folder,
// and PNG helpers for the golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"

// A headless kit whose game folder holds the shipped figures.
class Kit3d : public ::testing::Test {
 protected:
  void SetUp() override {
    game_set_root(std::string(QV_SOURCE_DIR) + "/gamedata");
    kit_headless::use();
    kit_headless::reset();
    set_screen_mode(1024, 768, 16, 60);
    ASSERT_EQ(kit_start(), 0);
    camera_clip(50, 10000);
  }
  void TearDown() override {
    kit_end();
    kit_headless::use(false);
    game_set_root("");
  }
};

// The start-up colouring of a figure (upper and lower uniform colours, 0..255).
void tint_figure(int model, const int upper[3], const int lower[3]);

std::vector<uint8_t> read_bytes(const std::string& host_path);
// RGB pixels (0x00RRGGBB) of a PNG; empty when it cannot be read.
std::vector<uint32_t> read_png_rgb(const std::string& host_path, int& w, int& h);
// RGBA bytes of a PNG.
std::vector<uint8_t> read_png_rgba(const std::string& host_path, int& w, int& h);
bool write_png_rgb(const std::string& host_path, const uint32_t* px, int w, int h);
