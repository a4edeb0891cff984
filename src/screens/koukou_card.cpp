// The high-school card: the record a university runner had when he entered
// university (from the runner screen) or when he graduated (from the
// graduates browser): name, school, memo, the 1500 m entrance time, the three
// bests and his results of the three high-school years. Nothing on it but
// "戻る" is clickable; the caller waits for that label.
#include <cstdio>

#include "frame/input.h"
#include "kit/kit.h"
#include "screens/runner_screen_internal.h"
#include "screens/views.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {

int grey() { return color_text(); }

struct min_sec {
  int m, s;
};
min_sec split_time(double t) {
  const int32_t v = trunc_i32(t);
  return {v / 60, v - 60 * (v / 60)};
}

// One block of three rows, year 3 at the top; stage column < 0: none.
struct results_block {
  int hx, hy;
  int year_x, stage_x, place_x, time_x;
  const char* place_format;
};

void draw_block(const results_block& b, const char* heading, const int32_t* place, const double* time,
                const int32_t* stage) {
  put_text(b.hx, b.hy, heading, grey(), font16);
  for (int row = 0; row < 3; ++row) {
    const int year = 3 - row, i = year - 1, y = b.hy + 24 + 24 * row;
    put_text_fmt(b.year_x, y, grey(), font16, "%d年", year);
    if (stage) put_text_fmt(b.stage_x, y, grey(), font16, "%2d区", stage[i] + 1);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    put_text_fmt(b.place_x, y, grey(), font16, b.place_format, place[i] + 1);
#pragma GCC diagnostic pop
    const min_sec t = split_time(time[i]);
    put_text_fmt(b.time_x, y, grey(), font16, "%02d分%02d秒", t.m, t.s);
  }
}

// Name of the region of a school's prefecture; "" for ids outside the tables.
const char* region_name_of(int32_t school) {
  if (!koukou_ok(school)) return "";
  const int32_t p = koukou_table[school].todoufuken_id;
  if (p < 0 || p >= TODOUFUKEN_COUNT) return "";
  const int32_t t = todoufuken_table[p].tiku_id;
  if (t < 0 || t >= TIKU_COUNT) return "";
  return tiku_table[t].name;
}

void draw_results(const senshu_koukou_rec& r) {
  static const results_block yosen = {300, 250, 300, 332, 372, 430, "%3d位"};
  static const results_block zenkoku = {559, 250, 559, 591, 631, 673, "%2d位"};
  static const results_block tiku = {300, 400, 300, 332, 372, 430, "%3d位"};
  static const results_block ima = {559, 400, 559, 591, 631, 689, "%3d位"};
  static const results_block z1500 = {300, 550, 300, -1, 356, 430, "%5d位"};
  static const results_block z5000 = {559, 550, 559, -1, 615, 689, "%5d位"};
  draw_block(yosen, "年末駅伝予選", r.yosenkoukou_place, r.yosenkoukou_time, r.yosenkoukou_stage);
  draw_block(zenkoku, "年末駅伝", r.ekidenkoukou_place, r.ekidenkoukou_time, r.ekidenkoukou_stage);
  // A region name is a 13-byte field; a damaged one without its NUL is cut.
  char heading[40];
  std::snprintf(heading, sizeof heading, "%.12s地区大会", region_name_of(r.koukou_id));
  draw_block(tiku, heading, r.tikutaikai_place, r.tikutaikai_time, r.tikutaikai_stage);
  draw_block(ima, "居間駅伝", r.ekidenima_place, r.ekidenima_time, r.ekidenima_stage);
  draw_block(z1500, "全体1500", r.zentai_1500_place, r.zentai_1500_time, nullptr);
  draw_block(z5000, "全体5000", r.zentai_5000_place, r.zentai_5000_time, nullptr);
}

void koukou_card_draw(const senshu_koukou_rec& r) {
  clear_frame();
  put_text(10, 30, "戻る", color_link(), font16);
  put_text(300, 30, text_of(r.name).s, grey(), font24);
  put_text(550, 30, koukou_ok(r.koukou_id) ? text_of(koukou_table[r.koukou_id].name).s : "", grey(), font24);
  put_text(300, 204, "メモ：", grey(), font16);
  put_text(348, 204, text_of(r.memo).s, grey(), font16);
  min_sec t = split_time(r.entrance_1500);
  put_text_fmt(300, 84, grey(), font16, "入学時1500%3d分%02d秒", t.m, t.s);
  // record_dates: best 5000, best 1500, best 10000.
  t = split_time(r.best_1500);
  put_text_fmt(300, 108, grey(), font16, "best1500%3d分%02d秒(%d年%d月%d日)", t.m, t.s, r.record_dates[1][0],
               r.record_dates[1][1], r.record_dates[1][2]);
  t = split_time(r.best_5000);
  put_text_fmt(650, 108, grey(), font16, "best5千%3d分%02d秒(%d年%d月%d日)", t.m, t.s, r.record_dates[0][0],
               r.record_dates[0][1], r.record_dates[0][2]);
  t = split_time(r.best_10000);
  put_text_fmt(650, 132, grey(), font16, "best1万%3d分%02d秒(%d年%d月%d日)", t.m, t.s, r.record_dates[2][0],
               r.record_dates[2][1], r.record_dates[2][2]);
  draw_results(r);
  present_frame();
}

}  // namespace

void senshu_koukou_card_draw() { koukou_card_draw(senshu_univ_koukou_era_table[univ_runner_safe(shown_senshu_univ)]); }

void graduate_koukou_card_draw() {
  const int32_t sel = (graduates_selected >= 0 && graduates_selected < 10) ? graduates_selected : 0;
  koukou_card_draw(graduate_view_koukou_buf[sel]);
}
