// The recorded drawing of the current page. Everything drawn since the last
// clear_frame is kept as a list of commands and rasterised on demand; the list
// survives present_frame, so panels and prompts draw over the last page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/internal.h"

namespace kit {

enum class Op : uint8_t { Rect, Line, LineF, Ellipse, Text, Image, Model };

struct Cmd {
  Op op;
  uint8_t fill;
  uint8_t mirrored;
  uint8_t transparent;
  int32_t x1, y1, x2, y2;  // rect corners, line ends, ellipse centre/radii, text/image position
  float f[4];              // LineF ends
  int32_t color;
  int32_t handle;          // font, image or 3D command
  uint32_t text_off, text_len;
  float scale_x, scale_y;  // Text only
};

struct DisplayList {
  std::vector<Cmd> cmds;
  std::string text;      // text bytes of every Text command, back to back
  uint64_t generation = 0;  // bumped by clear()
  void clear() {
    cmds.clear();
    text.clear();
    ++generation;
  }
  std::string text_of(const Cmd& c) const { return text.substr(c.text_off, c.text_len); }
};

DisplayList& display_list();
// Drops every command after the first `count` (entries drawn over a page).
void display_list_truncate(size_t count);

// Rasteriser: paints commands [from, to) of the list into fb. `from` = 0 first
// clears fb and the depth buffer to black / far.
void raster_commands(const DisplayList& dl, size_t from, size_t to, Framebuffer& fb);

// 2D primitives (raster.cpp).
void raster_rect(Framebuffer& fb, int x1, int y1, int x2, int y2, uint32_t color, bool fill);
void raster_line(Framebuffer& fb, float x1, float y1, float x2, float y2, uint32_t color);
void raster_ellipse(Framebuffer& fb, int cx, int cy, int rx, int ry, uint32_t color, bool fill);

// Text (text.cpp).
bool fonts_init();
void fonts_shutdown();
int font_create(int size, int thickness);
bool font_release(int handle);
int font_size_of(int handle);  // -1 bad handle
int text_advance(const char* s, size_t len, int size);
void raster_text(Framebuffer& fb, int x, int y, const char* s, size_t len, uint32_t color,
                 int font, float scale_x, float scale_y);

// Images (image.cpp).
struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;  // alpha in the top byte
};
int image_load(const char* path);  // handle or -1
bool image_release(int handle);
const Image* image_get(int handle);
void images_shutdown();
void raster_image(Framebuffer& fb, int x, int y, const Image& img, bool mirrored, bool transparent);
bool write_png(const char* path, const uint32_t* px, int w, int h);  // a path of the host, not the game folder

// Handles are tagged so one release_handle can tell fonts from images.
constexpr int FONT_HANDLE_BASE = 0x10000;
constexpr int IMAGE_HANDLE_BASE = 0x20000;

}  // namespace kit
