// The all-time records of one university ekiden: the course record, the
// record of every stage (a click opens the stage's all-time top ten) and the
// first-year record of every stage.
#include <cstdint>

#include "frame/input.h"
#include "kit/kit.h"
#include "screens/runner_screen_internal.h"
#include "screens/school_screen.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {

// Index of the relay in the all-time tables (ekiden01, ekiden10, ekiden11)
// and its number of stages.
int relay_index(int32_t code) { return code == 10 ? 1 : code == 11 ? 2 : 0; }
int relay_stages(int32_t code) { return code == 10 ? 6 : code == 11 ? 8 : 10; }

void record_page_draw(int32_t code) {
  const int r = relay_index(code), n = relay_stages(code);
  const int green = color_link(), grey = color_text();
  clear_frame();
  put_text(10, 30, "戻る", green, font16);
  put_text(300, 60,
           code == 10   ? "10月駅伝チーム記録・区間記録、下段は一年生記録"
           : code == 11 ? "11月駅伝チーム記録・区間記録、下段は一年生記録"
                        : "正月駅伝チーム記録・区間記録、下段は一年生記録",
           grey, font16);
  const rekidai_univ_course_record& c = rekidai_univ_course_records[r];
  put_text_fmt(200, 100, grey, font16, "チーム記録 %d時間%02d分%02d秒", c.time / 3600, (c.time % 3600) / 60,
               c.time % 60);
  put_text_fmt(440, 100, grey, font16, "%d年", c.year);
  put_text_fmt(500, 100, grey, font16, "%s", text_of(c.univ).s);
  const rekidai_univ_stage_top10_entry& top = rekidai_univ_stage_top10[r];
  const rekidai_univ_freshman_stage_entry& fresh = rekidai_univ_freshman_stage[r];
  for (int i = 0; i < n; ++i) {
    const int y = 140 + 30 * i;
    put_text_fmt(200, y, grey, font16, "%2d区", i + 1);
    put_text_fmt(250, y, green, font16, "%02d分%02d秒", top.time[i][0] / 60, top.time[i][0] % 60);
    put_text_fmt(350, y, grey, font16, "%s(%d) %s", text_of(top.runner[i][0]).s, top.grade[i][0],
                 text_of(top.univ[i][0]).s);
    put_text_fmt(700, y, grey, font16, "%d年に記録", top.year[i][0]);
    const int y2 = 440 + 30 * i;
    put_text_fmt(200, y2, grey, font16, "%2d区", i + 1);
    put_text_fmt(250, y2, grey, font16, "%02d分%02d秒", fresh.time[i] / 60, fresh.time[i] % 60);
    put_text_fmt(350, y2, grey, font16, "%s(%d) %s", text_of(fresh.runner[i]).s, 1, text_of(fresh.univ[i]).s);
    put_text_fmt(700, y2, grey, font16, "%d年に記録", fresh.year[i]);
  }
  present_frame();
}

}  // namespace

void univ_ekiden_record_page(int32_t code) {
  const int n = relay_stages(code);
  record_page_draw(code);
  for (;;) {
    if (click_in_rect(10, 30, 58, 46) == 1) break;
    for (int i = 0; i < n; ++i) {
      if (click_in_rect(250, 140 + 30 * i, 378, 156 + 30 * i) == 1) {
        univ_kukan_top10_view_placeholder(code, i);
        if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
        record_page_draw(code);
        break;
      }
    }
    if (!screen_idle()) return;
  }
  school_screen_draw();
  wait_ms(200);
}
