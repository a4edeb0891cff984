// The 2D course strip: one band per team, scrolling with the leader.
#include <algorithm>
#include <cstdio>

#include "kit/kit.h"
#include "race_view/race_view.h"
#include "world/world.h"

const strip_style strip_relay = {32, &hito_image, &font24, 144, 24, 0, "%d区終点"};
const strip_style strip_qualifier = {20, &hito16_image, &font16, 96, 16, 10, "ゴール"};

namespace {

constexpr int FRAME_WIDTH = 1024;

// The label of a post at screen x `post_x`, `left` pixels before it, kept whole
// inside the frame: moved in where it would run past the right edge, and left
// out with a post beyond that edge.
void post_label(int post_x, int left, int y, const char* text) {
  if (post_x >= FRAME_WIDTH) return;
  const int x = post_x - left, room = FRAME_WIDTH - text_width(text, font16);
  put_text(x < room ? x : room, y, text, pack_color(200, 200, 200), font16);
}

// Where the figure of a band stands on the strip: a finished team (its x kept
// at 0 for the sort and the places) stands at the end of the course.
int strip_figure_x(const strip_team& m, int course_pixels) { return m.finished ? course_pixels : m.x; }

}  // namespace

int draw_course_strip(const strip_style& style, const strip_team* teams, int count, int stage_count,
                      const int32_t* rows, double t) {
  const int grey = pack_color(200, 200, 200), black = pack_color(0, 0, 0), dim = pack_color(100, 100, 100);
  const int h = style.band_height;
  // bands, from y 100 in band order
  int bands = 0;
  for (int i = 0; i < count; ++i) {
    if (!teams[i].in_race) continue;
    if (bands % 2 == 0) paint_rect(0, 100 + h * bands, 1024, 100 + h * (bands + 1), pack_color(0, 50, 0), 1);
    ++bands;
  }
  // scroll: the leading figure at x 700 until the course end reaches x 974
  int total_rows = 0;
  for (int k = 0; k < stage_count; ++k) total_rows += rows[k] > 0 ? rows[k] : 0;
  const int pixels = total_rows * course_px_per_row;
  int lead = 0;
  for (int i = 0; i < count; ++i)
    if (teams[i].in_race) lead = std::max(lead, strip_figure_x(teams[i], pixels));
  const int offset = lead > pixels - 700 ? 700 - pixels : lead <= 450 ? 0 : 450 - lead;
  // km ticks and stage ends
  int before = 0;
  for (int k = 0; k < stage_count && k < MAX_STAGES; ++k) {
    const int n = rows[k] > 0 ? rows[k] : 0;
    for (int r = 1; r <= n; ++r) {
      if (r % 10 != 0) continue;
      const int km = r / 10;
      const int pos = (before + r) * course_px_per_row;
      if (km <= 30) km_mark_x[k][km - 1] = pos;
      const int sx = pos + offset + 274;
      if (sx > 250) {
        paint_rect(sx, 100, sx + 2, 733, dim, 1);
        char label[16];
        std::snprintf(label, sizeof label, "%dkm", km);
        post_label(sx, 16, 735, label);
      }
    }
    before += n;
    stage_end_x[k] = before * course_px_per_row;
    const int sx = stage_end_x[k] + offset + 274;
    if (sx > 250) {
      paint_rect(sx, 100, sx + 2, 733, pack_color(255, 255, 0), 1);
      char label[32];
      std::snprintf(label, sizeof label, style.stage_end, k + 1);
      post_label(sx, 32, 80, label);
    }
  }
  // the teams
  int band = 0;
  for (int i = 0; i < count; ++i) {
    const strip_team& m = teams[i];
    if (!m.in_race) continue;
    const int y = 100 + h * band++;
    const int x = strip_figure_x(m, pixels) + offset + 250;
    if (t > 0.1 && !m.finished && m.label) {
      paint_rect(x - m.label_width, y, x, y + 18, black, 1);
      put_text(x - m.label_width, y, m.label, grey, font16);
    }
    blit_mirrored(x, y, *style.figure, 1);
    paint_rect(40, y, 40 + style.name_box_width, y + style.name_box_height, black, 1);
    put_text_fmt(40, y, grey, *style.name_font, "%s", m.name);
    paint_rect(0, y, 32, y + 16, black, 1);
    if (t > 0.1) {
      const int colour = m.place < 3                ? pack_color(255, 0, 0)
                         : m.place < style.yellow_below ? pack_color(255, 255, 0)
                                                        : grey;
      put_text_fmt(0, y, colour, font16, "%2d位", m.place + 1);
      if (m.finished) {
        paint_rect(280, y, 392, y + 16, black, 1);
        const int s = static_cast<int>(m.total);
        const int hr = s / 3600, mi = (s - 3600 * hr) / 60;
        put_text_fmt(280, y, grey, font16, "%02d時間%02d分%02d秒", hr, mi, s - 3600 * hr - 60 * mi);
      }
    }
  }
  return offset;
}
