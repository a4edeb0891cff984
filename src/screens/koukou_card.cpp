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


void koukou_card_draw(const senshu_koukou_rec& r) {
  clear_frame();
  put_text(10, 30, "戻る", color_link(), font16);
  put_text(300, 30, text_of(r.name).s, color_text(), font24);
  put_text(550, 30, koukou_ok(r.koukou_id) ? text_of(koukou_table[r.koukou_id].name).s : "", color_text(), font24);
  put_text(300, 204, "メモ：", color_text(), font16);
  put_text(348, 204, text_of(r.memo).s, color_text(), font16);
  draw_koukou_bests(r);
  draw_koukou_results(r);
  present_frame();
}

}  // namespace

void senshu_koukou_card_draw() { koukou_card_draw(senshu_univ_koukou_era_table[univ_runner_safe(shown_senshu_univ)]); }

void graduate_koukou_card_draw() {
  const int32_t sel = (graduates_selected >= 0 && graduates_selected < 10) ? graduates_selected : 0;
  koukou_card_draw(graduate_view_koukou_buf[sel]);
}
