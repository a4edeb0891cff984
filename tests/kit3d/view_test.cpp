// Camera, projection, 3D lines, figure instances and the pictures they make,
// through the headless kit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "kit/internal.h"
#include "kit/render3d/skin.h"
#include "kit3d_support.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

int lit_pixels(const kit::Framebuffer& fb) {
  int n = 0;
  for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) n += fb.px[i] != 0;
  return n;
}

// Load and set up a figure the way start-up does.
int load_runner(const char* path) {
  int h = model_load(path);
  if (h < 0) return h;
  model_rotate_xyz(h, make_vec(0, -kHalfPi, 0));
  model_anim_attach(h, 0, -1, 0);
  return h;
}

}  // namespace

TEST_F(Kit3d, DefaultViewMapsTheZeroPlaneOntoPixels) {
  const float points[][2] = {{0, 0}, {512, 384}, {1023, 767}, {100, 700}, {900, 20}, {-50, 800}};
  for (const auto& p : points) {
    kit_vec s = world_to_screen(make_vec(p[0], p[1], 0));
    EXPECT_NEAR(s.x, p[0], 0.02) << p[0] << "," << p[1];
    EXPECT_NEAR(s.y, 768 - p[1], 0.02) << p[0] << "," << p[1];
    EXPECT_GT(s.z, 0);
    EXPECT_LT(s.z, 1);
  }
  // Farther away is deeper and nearer the centre.
  kit_vec near = world_to_screen(make_vec(900, 384, 0)), far = world_to_screen(make_vec(900, 384, 600));
  EXPECT_LT(near.z, far.z);
  EXPECT_LT(far.x, near.x);
  kit_vec d = light_get_direction();
  EXPECT_NEAR(d.x, 0.57735, 1e-4);
  EXPECT_NEAR(d.y, -0.57735, 1e-4);
  EXPECT_NEAR(d.z, 0.57735, 1e-4);
}

TEST_F(Kit3d, PointOffViewAndTheBehindCameraSentinel) {
  camera_look_at(make_vec(0, 50, 0), make_vec(100, 50, 0));  // looking along +x, near 50, far 10000
  struct Case {
    kit_vec p;
    int off;
  };
  const Case cases[] = {
      {{1000, 50, 0}, 0},      {{1000, 50, 500}, 0},   {{60, 50, 0}, 0},      {{40, 50, 0}, 1},
      {{9000, 0, 0}, 0},       {{11000, 50, 0}, 1},    {{1000, 50, 800}, 1},  {{1000, 50, -800}, 1},
      {{1000, 700, 0}, 1},     {{1000, -600, 0}, 1},   {{-500, 50, 0}, 1},    {{0, 50, 0}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(point_off_view(c.p), c.off) << c.p.x << "," << c.p.y << "," << c.p.z;

  for (kit_vec behind : {make_vec(-10, 50, 0), make_vec(0, 50, 30), make_vec(-5000, 0, -300)}) {
    kit_vec s = world_to_screen(behind);
    EXPECT_EQ(s.x, -1e6f);
    EXPECT_EQ(s.y, -1e6f);
  }
  kit_vec ahead = world_to_screen(make_vec(1000, 50, 0));
  EXPECT_NEAR(ahead.x, 512, 0.01);
  EXPECT_NEAR(ahead.y, 384, 0.01);

  // The view matrix round-trips through get and set.
  kit_matrix v = camera_get_view();
  camera_look_at(make_vec(5, 5, 5), make_vec(0, 0, 0));
  camera_set_view(v);
  kit_vec again = world_to_screen(make_vec(1000, 50, 0));
  EXPECT_EQ(again.x, ahead.x);
  EXPECT_EQ(again.y, ahead.y);
}

TEST_F(Kit3d, LineThroughTheCameraIsClippedAtTheNearPlane) {
  // Camera at the origin looking along +z; the line runs from in front, past
  // the camera's side, to behind it.
  camera_look_at(make_vec(0, 0, 0), make_vec(0, 0, 100));
  kit_vec front{-150, -60, 400}, back{250, -60, -400};
  clear_frame();
  paint_line_3d(front, back, pack_color(255, 255, 255));
  const kit::Framebuffer& fb = kit::render_current();

  // The visible part ends where the line crosses z = near (50).
  float t = (50.0f - front.z) / (back.z - front.z);
  kit_vec cut{front.x + (back.x - front.x) * t, front.y + (back.y - front.y) * t, 50.001f};
  kit_vec a = world_to_screen(front), b = world_to_screen(cut);
  ASSERT_GT(b.x, -1e5f);
  float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  int lit = 0, stray = 0;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) {
      if (!fb.px[y * SCREEN_W + x]) continue;
      ++lit;
      float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
      float along = (px * dx + py * dy) / len, across = std::fabs(px * dy - py * dx) / len;
      if (across > 1.5f || along < -1.5f || along > len + 1.5f) ++stray;
    }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(stray, 0) << "pixels off the clipped segment";

  // Wholly behind the camera: nothing.
  clear_frame();
  paint_line_3d(make_vec(-100, 0, -10), make_vec(100, 5, -300), pack_color(255, 255, 255));
  EXPECT_EQ(lit_pixels(kit::render_current()), 0);
}

TEST_F(Kit3d, MissingFilesLoadNothingAndDrawNothing) {
  EXPECT_EQ(model_load("mmd/nosuch.pmx"), -1);
  EXPECT_EQ(model_load(nullptr), -1);
  clear_frame();
  EXPECT_EQ(model_draw(-1), -1);
  EXPECT_EQ(model_draw(12345), -1);
  EXPECT_EQ(model_place(-1, make_vec(1, 2, 3)), -1);
  EXPECT_EQ(model_anim_attach(-1, 0, -1, 0), -1);
  EXPECT_EQ(kit_headless::page().models, 0);
  EXPECT_EQ(lit_pixels(kit::render_current()), 0);

  // A figure without its motion file: the figure loads, the attach fails.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kit3d_nomotion_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "mmd");
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/gamedata/mmd/test05.pmx", dir / "mmd/lone.pmx");
  game_set_root(dir.string());
  int h = model_load("mmd/lone.pmx");
  EXPECT_GE(h, 0);
  EXPECT_EQ(model_anim_attach(h, 0, -1, 0), -1);
  EXPECT_EQ(model_anim_seek(h, 0, 10), -1);
  EXPECT_LT(model_anim_length(h, 0), 0);
  // A truncated figure file loads nothing.
  std::vector<uint8_t> whole = read_bytes(std::string(QV_SOURCE_DIR) + "/gamedata/mmd/test05.pmx");
  FILE* f = std::fopen((dir / "mmd/cut.pmx").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(whole.data(), 1, whole.size() / 2, f);
  std::fclose(f);
  EXPECT_EQ(model_load("mmd/cut.pmx"), -1);
  std::filesystem::remove_all(dir);
}

TEST_F(Kit3d, HighSchoolSlotsShareOneFileButKeepTheirOwnState) {
  int slots[179];
  for (int& h : slots) {
    h = load_runner("mmd/test00.pmx");
    ASSERT_GE(h, 0);
  }
  EXPECT_EQ(r3d::loaded_figure_files(), 1u);
  EXPECT_EQ(model_anim_length(slots[0], 0), 84.0f);
  EXPECT_EQ(model_anim_attach(slots[0], 0, -1, 0), 0);
  for (int i = 0; i < 179; ++i) model_place(slots[i], make_vec(static_cast<float>(i), 0, -50));
  EXPECT_EQ(model_position(slots[17]).x, 17);
  EXPECT_EQ(model_position(slots[178]).x, 178);
  EXPECT_NE(slots[3], slots[4]);
  EXPECT_EQ(model_free(slots[3]), 0);
  EXPECT_EQ(model_free(slots[3]), -1);
  EXPECT_EQ(model_load("mmd/test00.pmx"), slots[3]);  // the freed handle comes back first
}

TEST_F(Kit3d, DrawsUseTheStateOfTheirDrawCall) {
  int h = load_runner("mmd/test01.pmx");
  ASSERT_GE(h, 0);
  const int red[3] = {255, 0, 0}, green[3] = {0, 255, 0};
  model_rotate_xyz(h, make_vec(0, 0, 0));
  model_scale(h, make_vec(10, 10, 10));
  model_place(h, make_vec(300, 200, 0));
  tint_figure(h, red, red);
  clear_frame();
  model_draw(h);
  // Changed after the draw: must not show in this picture.
  model_place(h, make_vec(700, 200, 0));
  tint_figure(h, green, green);
  const kit::Framebuffer& fb = kit::render_current();
  int left_red = 0, right = 0, greenish = 0;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) {
      uint32_t c = fb.px[y * SCREEN_W + x];
      if (!c) continue;
      if (x >= 512) ++right;
      int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (x < 512 && r > 2 * g + 40 && r > 2 * b + 40) ++left_red;
      if (g > 2 * r + 40 && g > 2 * b + 40) ++greenish;
    }
  EXPECT_GT(left_red, 200);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(greenish, 0);

  // A figure behind the camera is culled before it is recorded.
  clear_frame();
  model_place(h, make_vec(512, 384, -2000));
  model_draw(h);
  EXPECT_EQ(kit_headless::page().models, 0);
  model_place(h, make_vec(512, 384, 0));
  model_draw(h);
  EXPECT_EQ(kit_headless::page().models, 1);
}

// The school page figure: default camera and light, the figure at
// (320, -70, 600), unrotated, scale 20, in the start-up uniform tint.
TEST_F(Kit3d, SchoolPageFigureMatchesTheGoldenPicture) {
  int h = load_runner("mmd/test00.pmx");
  ASSERT_GE(h, 0);
  const int upper[3] = {220, 30, 40}, lower[3] = {20, 40, 160};
  tint_figure(h, upper, lower);
  model_anim_seek(h, 0, 10);
  clear_frame();
  paint_rect(0, 0, 1024, 768, pack_color(40, 60, 40), 1);
  model_place(h, make_vec(320, -70, 600));
  model_rotate_xyz(h, make_vec(0, 0, 0));
  model_scale(h, make_vec(20, 20, 20));
  model_draw(h);
  model_rotate_xyz(h, make_vec(0, -kHalfPi, 0));
  model_scale(h, make_vec(1, 1, 1));
  const kit::Framebuffer& fb = kit::render_current();

  const std::string golden = std::string(QV_FIXTURES) + "/kit3d/school_figure.png";
  if (std::getenv("QV_UPDATE_GOLDEN")) {
    ASSERT_TRUE(write_png_rgb(golden, fb.px, SCREEN_W, SCREEN_H));
  }
  int w = 0, hgt = 0;
  std::vector<uint32_t> want = read_png_rgb(golden, w, hgt);
  ASSERT_EQ(w, SCREEN_W);
  ASSERT_EQ(hgt, SCREEN_H);
  // Rounding may differ between compilers at triangle edges: a small colour
  // tolerance per pixel, and a few pixels may differ outright.
  int figure = 0, differ = 0;
  for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) {
    uint32_t a = fb.px[i], b = want[static_cast<size_t>(i)];
    if (b != static_cast<uint32_t>(pack_color(40, 60, 40))) ++figure;
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    if (worst > 6) ++differ;
  }
  EXPECT_GT(figure, 2000) << "the golden picture shows no figure";
  EXPECT_LE(differ, figure / 200 + 10) << differ << " of " << figure << " figure pixels differ";
}

// A figure scaled by -1 across x is the mirror picture of the figure, front
// faces and all (the mirroring turns the winding of its triangles).
TEST_F(Kit3d, MirroredFigureIsTheMirrorPicture) {
  int h = load_runner("mmd/test02.pmx");
  ASSERT_GE(h, 0);
  model_anim_seek(h, 0, 20);
  model_rotate_xyz(h, make_vec(0, 0.4f, 0));
  light_set_direction(make_vec(0, -1, 1));  // symmetric across x = 512
  model_place(h, make_vec(512, 250, 0));
  auto picture = [&](float sx) {
    model_scale(h, make_vec(sx, 10, 10));
    clear_frame();
    model_draw(h);
    const kit::Framebuffer& fb = kit::render_current();
    return std::vector<uint32_t>(fb.px, fb.px + SCREEN_W * SCREEN_H);
  };
  std::vector<uint32_t> plain = picture(10);
  model_rotate_xyz(h, make_vec(0, -0.4f, 0));
  std::vector<uint32_t> mirrored = picture(-10);
  int lit = 0, differ = 0;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) {
      uint32_t a = plain[static_cast<size_t>(y * SCREEN_W + x)];
      uint32_t b = mirrored[static_cast<size_t>(y * SCREEN_W + (SCREEN_W - 1 - x))];
      lit += a != 0;
      int worst = 0;
      for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      differ += worst > 24;
    }
  EXPECT_GT(lit, 2000);
  EXPECT_LT(differ, lit / 50) << differ << " of " << lit;
}
