// Text: FreeType glyphs from the IPA Gothic face, CP932 decoded per character.
// The advance is the kit's, not the face's: a 2-byte character advances by the
// font size and a 1-byte character by half of it, so click boxes computed from
// byte counts always match what is drawn.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "kit/cp932.h"
#include "kit/render/display_list.h"

namespace kit {

namespace {

struct Glyph {
  int w = 0, h = 0, left = 0, top = 0;
  bool missing = false;
  std::vector<uint8_t> alpha;
};

struct FontInfo {
  int size = 16;
  int thickness = -1;
  bool alive = false;
};

FT_Library g_ft = nullptr;
FT_Face g_face = nullptr;
bool g_tried = false;
std::vector<FontInfo> g_fonts;
std::unordered_map<uint64_t, Glyph> g_glyphs;
std::unordered_map<int, int> g_ascent;  // by pixel size

const char* const kFontPaths[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
};

bool face_ready() {
  if (g_face) return true;
  if (g_tried) return false;
  g_tried = true;
  if (FT_Init_FreeType(&g_ft) != 0) return false;
  const char* env = std::getenv("QV_FONT");
  if (env && FT_New_Face(g_ft, env, 0, &g_face) == 0) return true;
  for (const char* p : kFontPaths)
    if (FT_New_Face(g_ft, p, 0, &g_face) == 0) return true;
  g_face = nullptr;
  return false;
}

int ascent_for(int size) {
  auto it = g_ascent.find(size);
  if (it != g_ascent.end()) return it->second;
  int asc = size * 7 / 8;
  if (face_ready() && FT_Set_Pixel_Sizes(g_face, 0, static_cast<FT_UInt>(size)) == 0) {
    int a = static_cast<int>(g_face->size->metrics.ascender >> 6);
    int d = static_cast<int>(-(g_face->size->metrics.descender >> 6));
    // Fit ascender + descender into one line of `size` pixels.
    if (a + d > 0) asc = static_cast<int>(std::lround(double(a) * size / (a + d)));
  }
  g_ascent[size] = asc;
  return asc;
}

// U+007E drawn by the kit: the face's tilde is a raised wave, one pixel row at
// 16 px, that reads as an overline ("0~ 1km" as "0‾ 1km"). This one sits on
// the middle of the line, a full sine period across the half-width cell less
// a pixel each side, with a stroke of about a twelfth of the size.
Glyph centred_tilde(int size) {
  Glyph g;
  const int cell = size / 2;
  g.w = std::max(2, cell - 2);
  g.left = (cell - g.w) / 2;
  const double stroke = std::max(1.2, size / 12.0);
  const double amplitude = std::max(1.0, size / 10.0);
  g.h = static_cast<int>(std::ceil(2 * amplitude + stroke)) + 1;
  // centred on the middle of the line of `size` pixels drawn from the ascent
  g.top = ascent_for(size) - (size - g.h) / 2;
  g.alpha.assign(size_t(g.w) * g.h, 0);
  const double mid = g.h / 2.0;
  for (int x = 0; x < g.w; ++x) {
    const double yc = mid - amplitude * std::sin(2 * M_PI * (x + 0.5) / g.w);
    for (int y = 0; y < g.h; ++y) {
      const double cover = std::clamp(stroke / 2 + 0.5 - std::fabs(y + 0.5 - yc), 0.0, 1.0);
      g.alpha[size_t(y) * g.w + x] = static_cast<uint8_t>(std::lround(255 * cover));
    }
  }
  return g;
}

const Glyph& glyph_for(uint32_t cp, int size) {
  uint64_t key = (uint64_t(size) << 32) | cp;
  auto it = g_glyphs.find(key);
  if (it != g_glyphs.end()) return it->second;
  if (cp == 0x7E) return g_glyphs.emplace(key, centred_tilde(size)).first->second;
  Glyph g;
  FT_UInt index = 0;
  if (face_ready() && FT_Set_Pixel_Sizes(g_face, 0, static_cast<FT_UInt>(size)) == 0)
    index = FT_Get_Char_Index(g_face, cp);
  // Light hinting snaps only vertically: the strokes stay crisp, while the full
  // hinter would flatten the underscore to nothing and cut the descenders
  // short at 12 and 16 pixels.
  if (index == 0 || FT_Load_Glyph(g_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    g.missing = cp != ' ' && cp != 0x3000;
  } else {
    FT_Bitmap& bm = g_face->glyph->bitmap;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.left = g_face->glyph->bitmap_left;
    g.top = g_face->glyph->bitmap_top;
    g.alpha.resize(size_t(g.w) * g.h);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) g.alpha[size_t(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
  }
  return g_glyphs.emplace(key, std::move(g)).first->second;
}

inline void blend(uint32_t& dst, uint32_t color, unsigned a) {
  if (a == 0) return;
  if (a >= 255) {
    dst = color;
    return;
  }
  uint32_t r = ((color >> 16) & 255) * a + ((dst >> 16) & 255) * (255 - a);
  uint32_t gg = ((color >> 8) & 255) * a + ((dst >> 8) & 255) * (255 - a);
  uint32_t b = (color & 255) * a + (dst & 255) * (255 - a);
  dst = ((r / 255) << 16) | ((gg / 255) << 8) | (b / 255);
}

void draw_box(Framebuffer& fb, int x, int y, int w, int h, uint32_t color) {
  raster_rect(fb, x + 1, y + 1, x + w - 1, y + h - 1, color, false);
}

}  // namespace

bool fonts_init() { return face_ready(); }

void fonts_shutdown() {
  g_glyphs.clear();
  g_ascent.clear();
  g_fonts.clear();
  if (g_face) FT_Done_Face(g_face);
  if (g_ft) FT_Done_FreeType(g_ft);
  g_face = nullptr;
  g_ft = nullptr;
  g_tried = false;
}

int font_create(int size, int thickness) {
  if (size <= 0 || size > 512) return -1;
  g_fonts.push_back(FontInfo{size, thickness, true});
  return FONT_HANDLE_BASE + static_cast<int>(g_fonts.size()) - 1;
}

bool font_release(int handle) {
  int i = handle - FONT_HANDLE_BASE;
  if (i < 0 || i >= static_cast<int>(g_fonts.size()) || !g_fonts[size_t(i)].alive) return false;
  g_fonts[size_t(i)].alive = false;
  return true;
}

int font_size_of(int handle) {
  if (handle == -1) return 16;  // the kit's default font
  int i = handle - FONT_HANDLE_BASE;
  if (i < 0 || i >= static_cast<int>(g_fonts.size()) || !g_fonts[size_t(i)].alive) return -1;
  return g_fonts[size_t(i)].size;
}

int text_advance(const char* s, size_t len, int size) {
  int w = 0;
  size_t i = 0;
  while (i < len && s[i] != '\0') {
    bool two = cp932_is_lead(static_cast<unsigned char>(s[i])) && i + 1 < len && s[i + 1] != '\0';
    w += two ? size : size / 2;
    i += two ? 2 : 1;
  }
  return w;
}

void raster_text(Framebuffer& fb, int x, int y, const char* s, size_t len, uint32_t color, int font,
                 float scale_x, float scale_y) {
  int size = font_size_of(font);
  if (size <= 0) return;
  int asc = ascent_for(size);
  bool scaled = scale_x != 1.0f || scale_y != 1.0f;
  float pen = 0;
  size_t i = 0;
  std::string one;
  while (i < len && s[i] != '\0') {
    one.assign(s + i, std::min<size_t>(2, len - i));
    int n = 1;
    uint32_t cp = cp932_decode(one.c_str(), &n);
    int cell = n == 2 ? size : size / 2;
    const Glyph& g = glyph_for(cp, size);
    int cx = x + static_cast<int>(std::lround(pen * scale_x));
    if (g.missing) {
      draw_box(fb, cx, y, static_cast<int>(cell * scale_x), static_cast<int>(size * scale_y), color);
    } else if (!scaled) {
      int gx0 = cx + g.left, gy0 = y + asc - g.top;
      for (int gy = 0; gy < g.h; ++gy) {
        int py = gy0 + gy;
        if (py < 0 || py >= SCREEN_H) continue;
        for (int gx = 0; gx < g.w; ++gx) {
          int px = gx0 + gx;
          if (px < 0 || px >= SCREEN_W) continue;
          blend(fb.px[py * SCREEN_W + px], color, g.alpha[size_t(gy) * g.w + gx]);
        }
      }
    } else if (g.w > 0 && g.h > 0 && scale_x > 0 && scale_y > 0) {
      float ox = cx + g.left * scale_x, oy = y + (asc - g.top) * scale_y;
      int dw = static_cast<int>(std::ceil(g.w * scale_x)), dh = static_cast<int>(std::ceil(g.h * scale_y));
      for (int dy = 0; dy < dh; ++dy) {
        int py = static_cast<int>(oy) + dy;
        int sy = std::min(g.h - 1, static_cast<int>(dy / scale_y));
        if (py < 0 || py >= SCREEN_H) continue;
        for (int dx = 0; dx < dw; ++dx) {
          int px = static_cast<int>(ox) + dx;
          int sx = std::min(g.w - 1, static_cast<int>(dx / scale_x));
          if (px < 0 || px >= SCREEN_W) continue;
          blend(fb.px[py * SCREEN_W + px], color, g.alpha[size_t(sy) * g.w + sx]);
        }
      }
    }
    pen += cell;
    i += static_cast<size_t>(n);
  }
}

}  // namespace kit
