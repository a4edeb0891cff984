// The cells of a runner's card: time lines, results rows and the high-school
// blocks (see runner_cards.h).
#include "frame/runner_cards.h"

#include <cstdio>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "frame/school_cells.h"
#include "kit/kit.h"
#include "world/world_tables.h"

namespace roster_detail {

// time_text returning false means no time was ever set, so only the label is drawn. The date is a
// pointer to a (year, month, day) array; nullptr or a year of 0 drops the bracketed date and keeps
// the time.
void draw_time_line(int x, int y, const char* label, double time, const int32_t (*date)[3]) {
  char t[32], text[96];
  if (!time_text(t, time)) {
    put_text(x, y, label, color_text(), font16);
    return;
  }
  if (date && !no_date(*date))
    std::snprintf(text, sizeof text, "%s%s(%d年%d月%d日)", label, t, (*date)[0], (*date)[1], (*date)[2]);
  else
    std::snprintf(text, sizeof text, "%s%s", label, t);
  put_text(x, y, text, color_text(), font16);
}

// A stage is drawn 1-based with 区 (stage 0 gives " 1区"), and a place is drawn 1-based through the
// caller's format. A negative column 1 or stage leaves the stage cell empty. The time cell is
// always attempted and stays empty when there is no time.
void draw_result_cells(const int (&col)[4], int y, const char* place_format, int32_t stage, int32_t place,
                       double time) {
  if (col[1] >= 0 && !not_run(stage)) put_text_fmt(col[1], y, color_text(), font16, "%2d区", stage + 1);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (!not_run(place)) put_text_fmt(col[2], y, color_text(), font16, place_format, place + 1);
#pragma GCC diagnostic pop
  draw_time_cell(col[3], y, time, "%02d分%02d秒");
}

namespace {

// Where one results block sits: the heading at (hx, hy) and the x of its year, stage, place and
// time columns.
struct koukou_block {
  const char* heading;  // nullptr: the region's meet
  int hx, hy, col[4];   // year, stage, place, time (stage -1: none)
  const char* place_format;
};

// The rows run from third year down to first, so row 0 shows year 3 from index 2. Rows start 24 px
// below the heading and are 24 px apart: hy 250 puts them at 274, 298 and 322. A null stage array
// passes NOT_RUN so the stage cell stays empty.
void draw_koukou_relay_block(const koukou_block& b, const char* heading, const int32_t* place, const double* time,
                             const int32_t* stage) {
  put_text(b.hx, b.hy, heading, color_text(), font16);
  for (int row = 0; row < 3; ++row) {
    const int year = 3 - row, i = year - 1, y = b.hy + 24 + 24 * row;
    put_text_fmt(b.col[0], y, color_text(), font16, "%d年", year);
    draw_result_cells(b.col, y, b.place_format, stage ? stage[i] : NOT_RUN, place[i], time[i]);
  }
}

}  // namespace

void draw_koukou_bests(const senshu_koukou_rec& r) {
  // record_dates: best 5000, best 1500, best 10000.
  draw_time_line(300, 84, "入学時1500", r.entrance_1500, nullptr);
  draw_time_line(300, 108, "best1500", r.best_1500, &r.record_dates[1]);
  draw_time_line(650, 108, "best5千", r.best_5000, &r.record_dates[0]);
  draw_time_line(650, 132, "best1万", r.best_10000, &r.record_dates[2]);
}

// Six blocks form two columns (x 300 and 559) over three bands (y 250, 400, 550). The region
// block's heading is built here from at most 12 bytes of the school's region name.
void draw_koukou_results(const senshu_koukou_rec& r) {
  static const koukou_block yosen = {"年末駅伝予選", 300, 250, {300, 332, 372, 430}, "%3d位"};
  static const koukou_block zenkoku = {"年末駅伝", 559, 250, {559, 591, 631, 673}, "%2d位"};
  static const koukou_block tiku = {nullptr, 300, 400, {300, 332, 372, 430}, "%3d位"};
  static const koukou_block ima = {"居間駅伝", 559, 400, {559, 591, 631, 689}, "%3d位"};
  static const koukou_block z1500 = {"全体1500", 300, 550, {300, -1, 356, 430}, "%5d位"};
  static const koukou_block z5000 = {"全体5000", 559, 550, {559, -1, 615, 689}, "%5d位"};
  draw_koukou_relay_block(yosen, yosen.heading, r.yosenkoukou_place, r.yosenkoukou_time, r.yosenkoukou_stage);
  draw_koukou_relay_block(zenkoku, zenkoku.heading, r.ekidenkoukou_place, r.ekidenkoukou_time, r.ekidenkoukou_stage);
  char region[64];
  std::snprintf(region, sizeof region, "%.12s地区大会", koukou_region_name(r.koukou_id));
  draw_koukou_relay_block(tiku, region, r.tikutaikai_place, r.tikutaikai_time, r.tikutaikai_stage);
  draw_koukou_relay_block(ima, ima.heading, r.ekidenima_place, r.ekidenima_time, r.ekidenima_stage);
  draw_koukou_relay_block(z1500, z1500.heading, r.zentai_1500_place, r.zentai_1500_time, nullptr);
  draw_koukou_relay_block(z5000, z5000.heading, r.zentai_5000_place, r.zentai_5000_time, nullptr);
}

}  // namespace roster_detail
