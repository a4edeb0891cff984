// Text extents, the 2048-byte format buffer, rectangles, images and the
// display list that survives present_frame.
#include <cstring>
#include <string>

#include "kit/cp932.h"
#include "kit/internal.h"
#include "kit/render/display_list.h"
#include "kit_fixture.h"

using DrawingTest = HeadlessKit;

TEST_F(DrawingTest, TextAdvanceCountsBytesNotGlyphs) {
  struct Case {
    const char* text;
    int size;
    int width;
  } cases[] = {
      {"Quorvantel", 16, 80},   // 1-byte: half the size each
      {"駅伝", 16, 32},         // 2-byte: the size each
      {"ｴｷﾃﾞﾝ", 16, 40},        // half-width katakana: 1 byte each
      {"進む(ENTER)＞＞", 16, 16 * 2 + 8 * 7 + 16 * 2},
      {"10区", 24, 12 * 2 + 24},
      {"", 16, 0},
  };
  for (const Case& c : cases) {
    int font = c.size == 16 ? font16 : CreateFontToHandle(nullptr, c.size, -1);
    EXPECT_EQ(text_width(c.text, font), c.width) << cp932_to_utf8(c.text);
  }
  EXPECT_EQ(text_width("駅伝", -1), 32);  // the kit's default font is 16 pixels
}

TEST_F(DrawingTest, RecordedTextKeepsPositionColourAndExtent) {
  clear_frame();
  put_text(50, 0, "選手画面", pack_color(0, 200, 0), font16);
  put_text_fmt(100, 40, pack_color(200, 200, 200), font16, "%d年%d月", 3, 12);
  present_frame();
  kit_headless::Frame f = kit_headless::frames().back();
  const kit_headless::Text* label = f.find("選手画面");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 50);
  EXPECT_EQ(label->w, 64);
  EXPECT_EQ(label->h, 16);
  EXPECT_EQ(label->color, pack_color(0, 200, 0));
  ASSERT_NE(f.find("3年12月"), nullptr);
  EXPECT_EQ(f.find("3年12月")->w, 8 + 16 + 16 + 16);
}

TEST_F(DrawingTest, FormattedTextLongerThanTheBufferIsCutOnACharacterBoundary) {
  // 1 ASCII byte followed by 2-byte characters: the 2047-byte limit falls in
  // the middle of one, which must be dropped whole.
  std::string arg = "a";
  for (int i = 0; i < 1500; ++i) arg += "駅";
  clear_frame();
  put_text_fmt(0, 0, 0xFFFFFF, font16, "%s", arg.c_str());
  kit_headless::Frame f = kit_headless::page();
  ASSERT_EQ(f.texts.size(), 1u);
  const std::string& t = f.texts[0].text;
  EXPECT_EQ(t.size(), 2047u);
  EXPECT_TRUE(cp932_valid(t.data(), t.size()));
}

TEST_F(DrawingTest, FilledRectanglesExcludeRightAndBottomEdges) {
  clear_frame();
  int red = pack_color(255, 0, 0), blue = pack_color(0, 0, 255);
  paint_rect(10, 10, 20, 20, red, 1);
  paint_rect(20, 10, 30, 20, blue, 1);  // adjacent: shares no pixel
  paint_rect(40, 40, 50, 50, red, 0);   // outline of the same extent
  EXPECT_EQ(kit_headless::pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(19, 19), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(20, 19), 0x0000FFu);
  EXPECT_EQ(kit_headless::pixel(29, 10), 0x0000FFu);
  EXPECT_EQ(kit_headless::pixel(30, 10), 0u);
  EXPECT_EQ(kit_headless::pixel(15, 20), 0u);
  EXPECT_EQ(kit_headless::pixel(40, 45), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(49, 45), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(50, 45), 0u);
  EXPECT_EQ(kit_headless::pixel(45, 45), 0u);
}

TEST_F(DrawingTest, LinesEllipsesAndOffscreenShapesAreClipped) {
  clear_frame();
  paint_line(-100000, 5, 2000000, 5, 0xFFFFFF);
  paint_ellipse(1020, 760, 50, 30, 0x00FF00, 1);
  paint_rect(-50, -50, 5000, 3, 0x0000FF, 1);
  paint_ellipse(200, 200, 20, 10, 0xFF0000, 0);
  EXPECT_EQ(kit_headless::pixel(0, 5), 0xFFFFFFu);
  EXPECT_EQ(kit_headless::pixel(1023, 5), 0xFFFFFFu);
  EXPECT_EQ(kit_headless::pixel(1023, 767), 0x00FF00u);
  EXPECT_EQ(kit_headless::pixel(1023, 2), 0x0000FFu);
  EXPECT_EQ(kit_headless::pixel(220, 200), 0xFF0000u);  // outline reaches both radii
  EXPECT_EQ(kit_headless::pixel(200, 190), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(200, 200), 0u);
}

TEST_F(DrawingTest, GlyphsAreDrawnInTheirCellAndUnknownCodesDrawABox) {
  clear_frame();
  put_text(100, 100, "駅", 0xFFFFFF, font16);
  int lit = 0;
  for (int y = 100; y < 116; ++y)
    for (int x = 100; x < 116; ++x) lit += kit_headless::pixel(x, y) != 0;
  EXPECT_GT(lit, 20);
  for (int y = 95; y < 121; ++y) EXPECT_EQ(kit_headless::pixel(117, y), 0u);
  // 0x85 0x40 is not a CP932 character: a box, never a crash.
  clear_frame();
  put_text(200, 200, "\x85\x40", 0xFFFFFF, font16);
  EXPECT_EQ(kit_headless::pixel(201, 205), 0xFFFFFFu);
  EXPECT_EQ(kit_headless::pixel(214, 205), 0xFFFFFFu);
}

// The inked rows of one character drawn alone at (100, 100): the count of lit
// pixels and the lowest lit row (-1 for none).
struct ink {
  int pixels = 0, lowest = -1;
};
ink ink_of(const char* text, int font, int size) {
  clear_frame();
  put_text(100, 100, text, 0xFFFFFF, font);
  ink r;
  for (int y = 100 - size; y < 100 + 2 * size; ++y)
    for (int x = 100 - size / 2; x < 100 + 2 * size; ++x)
      if (kit_headless::pixel(x, y) != 0) {
        ++r.pixels;
        r.lowest = y;
      }
  return r;
}

// Thin strokes at the small sizes the pages use keep their ink: the
// underscore (as in "name_univ.txt"), the descenders below the baseline and
// the strokes of kanji.
TEST_F(DrawingTest, UnderscoresDescendersAndKanjiKeepTheirInkAtSmallSizes) {
  for (int size : {12, 16}) {
    SCOPED_TRACE(size);
    const int font = size == 16 ? font16 : CreateFontToHandle(nullptr, size, -1);
    EXPECT_GT(ink_of("_", font, size).pixels, size / 4);
    // The baseline: the lowest row of "n"; each descender reaches a fifth of
    // the size below it.
    const int baseline = ink_of("n", font, size).lowest;
    ASSERT_GT(baseline, 100);
    for (const char* d : {"p", "g", "j"}) EXPECT_GE(ink_of(d, font, size).lowest - baseline, size / 5) << d;
    EXPECT_GT(ink_of("_", font, size).lowest, baseline) << "the underscore lies below the baseline";
    for (const char* k : {"駅", "伝", "選", "書"}) EXPECT_GT(ink_of(k, font, size).pixels, size * size / 4) << k;
  }
}

// "~" (0x7E, U+007E) is a tilde across the middle of the line, as in the lap
// panel's "0~ 1km": ink in at least two rows, its middle between a third and
// two thirds of the line, all of it inside the half-width cell; the advance
// stays half the size.
TEST_F(DrawingTest, TildeIsAWaveAcrossTheMiddleOfItsCell) {
  for (int size : {12, 16, 24}) {
    SCOPED_TRACE(size);
    const int font = size == 16 ? font16 : CreateFontToHandle(nullptr, size, -1);
    clear_frame();
    put_text(100, 100, "~", 0xFFFFFF, font);
    int top = -1, bottom = -1, lit = 0;
    for (int y = 100 - size; y < 100 + 2 * size; ++y)
      for (int x = 100 - size; x < 100 + 2 * size; ++x) {
        if (kit_headless::pixel(x, y) == 0) continue;
        ++lit;
        if (top < 0) top = y;
        bottom = y;
        EXPECT_TRUE(x >= 100 && x < 100 + size / 2) << x << "," << y;
      }
    ASSERT_GT(lit, 0);
    EXPECT_GE(bottom - top, 1) << "a wave, not one row";
    const double middle = (top + bottom) / 2.0 - 100;
    EXPECT_GE(middle, size / 3.0);
    EXPECT_LE(middle, size * 2 / 3.0);
    EXPECT_EQ(text_width("0~ 1km", font), 3 * size);
  }
}

TEST_F(DrawingTest, PageSurvivesPresentAndOverlaysDrawOverIt) {
  clear_frame();
  put_text(0, 0, "ページ", 0xFFFFFF, font16);
  present_frame();
  paint_rect(280, 170, 800, 270, pack_color(0, 50, 0), 1);
  put_text(300, 245, "Hit any key or click", pack_color(200, 200, 200), font16);
  present_frame();
  const kit_headless::Frame& f = kit_headless::frames().back();
  EXPECT_TRUE(f.has("ページ"));
  EXPECT_TRUE(f.has("Hit any key or click"));
  EXPECT_EQ(kit_headless::pixel(281, 171), 0x003200u);
  clear_frame();
  EXPECT_TRUE(kit_headless::page().texts.empty());
}

TEST_F(DrawingTest, ImagesLoadFromTheGameFolderAndDrawMirroredWithAlpha) {
  // A 2 x 1 PNG written through the kit's own writer: red, then green.
  std::string dir = ::testing::TempDir() + "qv_img";
  std::string cmd = "mkdir -p " + dir;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  uint32_t px[2] = {0xFF0000, 0x00FF00};
  std::string path = dir + "/two.png";
  ASSERT_TRUE(kit::write_png(path.c_str(), px, 2, 1));
  EXPECT_EQ(load_image("no/such.png"), -1);
  int h = load_image(path.c_str());
  ASSERT_GE(h, 0);
  clear_frame();
  blit_image(10, 10, h, 1);
  blit_mirrored(20, 10, h, 1);
  EXPECT_EQ(show_image_file(30, 10, path.c_str(), 0), 0);
  EXPECT_EQ(show_image_file(30, 10, "missing.jpg", 0), -1);
  EXPECT_EQ(kit_headless::pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(11, 10), 0x00FF00u);
  EXPECT_EQ(kit_headless::pixel(20, 10), 0x00FF00u);
  EXPECT_EQ(kit_headless::pixel(21, 10), 0xFF0000u);
  EXPECT_EQ(kit_headless::pixel(30, 10), 0xFF0000u);
  EXPECT_EQ(release_handle(h), 0);
  EXPECT_EQ(release_handle(h), -1);
}
