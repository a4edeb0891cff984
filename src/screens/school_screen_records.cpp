// The all-time records of one university ekiden: the course record, the
// record of every stage (a click opens the stage's all-time top ten) and the
// first-year record of every stage.
#include <cstdint>

#include "frame/input.h"
#include "kit/kit.h"
#include "records/records_screen.h"
#include "screens/school_screen.h"
#include "world/game_state.h"

namespace {

int relay_stages(int32_t code) {
  relay_records_view v{};
  return univ_relay_records(code, v) ? v.stages : 0;
}

void record_page_draw(int32_t code) {
  clear_frame();
  put_text(10, 30, "戻る", color_link(), font16);
  relay_records_view v{};
  if (univ_relay_records(code, v)) relay_records_draw(univ_relay_records_title(code), v);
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
        univ_kukan_top10_view(code, i);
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
