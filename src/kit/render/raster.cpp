/*
 * Software rasteriser that paints recorded display-list commands into the kit's SCREEN_W x
 * SCREEN_H framebuffer. raster_commands walks a range of commands, masks each colour to 24 bits
 * and hands it to the rectangle, line, ellipse, text, image or figure painter. The 2D shapes here
 * write only through plot and span, which clip to the screen. The depth buffer is reset lazily at
 * the first figure after a pass starting at 0, tracked in g_depth_clear, so a later pass over a
 * higher range keeps drawing onto the same page.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/render/display_list.h"

namespace kit {

namespace {

// The unsigned casts fold the negative check into one compare, since -1 becomes a huge value.
inline void plot(Framebuffer& fb, int x, int y, uint32_t color) {
  if (static_cast<unsigned>(x) < static_cast<unsigned>(SCREEN_W) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(SCREEN_H))
    fb.px[y * SCREEN_W + x] = color;
}

// Rows off the screen and spans lying wholly outside it draw nothing.
inline void span(Framebuffer& fb, int y, int xa, int xb, uint32_t color) {  // inclusive
  if (y < 0 || y >= SCREEN_H) return;
  xa = std::max(xa, 0);
  xb = std::min(xb, SCREEN_W - 1);
  if (xa > xb) return;
  std::fill(fb.px + y * SCREEN_W + xa, fb.px + y * SCREEN_W + xb + 1, color);
}

}  // namespace

// Corners may come in either order. For example, (10,10)-(13,12) filled covers x 10..12 and y
// 10..11; zero width or height draws nothing.
void raster_rect(Framebuffer& fb, int x1, int y1, int x2, int y2, uint32_t color, bool fill) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The rectangle covers x1..x2-1, y1..y2-1.
  if (x2 <= x1 || y2 <= y1) return;
  if (fill) {
    for (int y = std::max(y1, 0); y < std::min(y2, SCREEN_H); ++y) span(fb, y, x1, x2 - 1, color);
    return;
  }
  // For a height of 1, the top and bottom rows are the same row.
  span(fb, y1, x1, x2 - 1, color);
  span(fb, y2 - 1, x1, x2 - 1, color);
  for (int y = std::max(y1, 0); y < std::min(y2, SCREEN_H); ++y) {
    plot(fb, x1, y, color);
    plot(fb, x2 - 1, y, color);
  }
}

// Bresenham between the rounded ends, both of which are drawn.
void raster_line(Framebuffer& fb, float fx1, float fy1, float fx2, float fy2, uint32_t color) {
  // Clip far-away ends first so a huge coordinate never makes a huge loop.
  const float lim = 1.0e5f;
  // The negated test also sends NaN ends through the clipper.
  if (!(std::fabs(fx1) < lim && std::fabs(fy1) < lim && std::fabs(fx2) < lim && std::fabs(fy2) < lim)) {
    // Liang-Barsky against a generous box around the screen.
    float x0 = fx1, y0 = fy1, dx = fx2 - fx1, dy = fy2 - fy1;
    float t0 = 0, t1 = 1;
    const float p[4] = {-dx, dx, -dy, dy};
    // Each q is the distance to a box edge 16 pixels beyond the screen, e.g. x0 = -200000 gives
    // q[0] = -199984.
    const float q[4] = {x0 + 16, SCREEN_W + 16 - x0, y0 + 16, SCREEN_H + 16 - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      // An edge where p < 0 is entered, which raises t0; otherwise it is left, which lowers t1. An
      // empty interval means the segment misses the box.
      float t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return;
    }
    if (!std::isfinite(t0) || !std::isfinite(t1)) return;
    fx1 = x0 + t0 * dx;
    fy1 = y0 + t0 * dy;
    fx2 = x0 + t1 * dx;
    fy2 = y0 + t1 * dy;
  }
  int x1 = static_cast<int>(std::lround(fx1)), y1 = static_cast<int>(std::lround(fy1));
  int x2 = static_cast<int>(std::lround(fx2)), y2 = static_cast<int>(std::lround(fy2));
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // Tracing (0,0)-(3,1) with dx=3, dy=-1 and err=2 plots (0,0), (1,0), (2,1) and (3,1).
  int err = dx + dy;
  for (;;) {
    plot(fb, x1, y1, color);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// Negative radii draw nothing. A zero radius becomes a line, e.g. rx=5, ry=0 gives 11 pixels in
// one row.
void raster_ellipse(Framebuffer& fb, int cx, int cy, int rx, int ry, uint32_t color, bool fill) {
  if (rx < 0 || ry < 0) return;
  if (rx == 0 || ry == 0) {
    raster_line(fb, float(cx - rx), float(cy - ry), float(cx + rx), float(cy + ry), color);
    return;
  }
  double rx2 = double(rx) * rx, ry2 = double(ry) * ry;
  int prev_half = -1;
  for (int dy = ry; dy >= 0; --dy) {
    // Half-width of the row at vertical offset dy, rounded. For rx=ry=2: dy=2 gives 0, dy=1 gives
    // round(1.73)=2, and dy=0 gives 2.
    int half = static_cast<int>(std::floor(std::sqrt(std::max(0.0, rx2 * (1.0 - dy * double(dy) / ry2))) + 0.5));
    if (fill) {
      span(fb, cy - dy, cx - half, cx + half, color);
      // The centre row is painted once.
      if (dy) span(fb, cy + dy, cx - half, cx + half, color);
    } else {
      // Join consecutive rows so the outline has no gaps.
      int from = prev_half < 0 ? half : std::min(half, prev_half + 1);
      // Fills the horizontal run from the previous row's width plus one out to this row's width,
      // e.g. from 0 to 2 plots h=1 and h=2.
      for (int h = from; h <= half; ++h) {
        plot(fb, cx - h, cy - dy, color);
        plot(fb, cx + h, cy - dy, color);
        plot(fb, cx - h, cy + dy, color);
        plot(fb, cx + h, cy + dy, color);
      }
      if (from > half) {
        plot(fb, cx - half, cy - dy, color);
        plot(fb, cx + half, cy - dy, color);
        plot(fb, cx - half, cy + dy, color);
        plot(fb, cx + half, cy + dy, color);
      }
    }
    prev_half = half;
  }
}

namespace {
// Whether the depth buffer has already been reset to far for the current page.
bool g_depth_clear = false;
}

void raster_commands(const DisplayList& dl, size_t from, size_t to, Framebuffer& fb) {
  if (from == 0) {
    // A pass from 0 repaints the page from black.
    std::memset(fb.px, 0, sizeof fb.px);
    // The depth buffer matters only to figures: it is cleared before the
    // page's first figure, so a 2D page never pays for it.
    g_depth_clear = false;
  }
  // A `to` past the end of the list is cut at the list size.
  for (size_t i = from; i < to && i < dl.cmds.size(); ++i) {
    const Cmd& c = dl.cmds[i];
    uint32_t col = static_cast<uint32_t>(c.color) & 0xFFFFFFu;
    switch (c.op) {
      case Op::Rect:
        raster_rect(fb, c.x1, c.y1, c.x2, c.y2, col, c.fill);
        break;
      case Op::Line:
        raster_line(fb, float(c.x1), float(c.y1), float(c.x2), float(c.y2), col);
        break;
      case Op::LineF:
        raster_line(fb, c.f[0], c.f[1], c.f[2], c.f[3], col);
        break;
      case Op::Ellipse:
        raster_ellipse(fb, c.x1, c.y1, c.x2, c.y2, col, c.fill);
        break;
      case Op::Text:
        raster_text(fb, c.x1, c.y1, dl.text.data() + c.text_off, c.text_len, col, c.handle, c.scale_x,
                    c.scale_y);
        break;
      case Op::Image:
        // An image released after it was recorded is skipped.
        if (const Image* img = image_get(c.handle)) raster_image(fb, c.x1, c.y1, *img, c.mirrored, c.transparent);
        break;
      case Op::Model:
        if (!g_depth_clear) {
          std::fill(fb.depth, fb.depth + SCREEN_W * SCREEN_H, 1.0f);
          g_depth_clear = true;
        }
        kit3d_raster_model(c.handle, fb);
        break;
    }
  }
}

}  // namespace kit
