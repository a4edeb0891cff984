// PLACEHOLDERS for the previous-edition and record pages of the university
// races that the school screen opens (see school_screen.h). Each shows a
// page naming itself and returns on "戻る" (0, 18) or when the window goes.
#include <cstdint>

#include "frame/input.h"
#include "kit/kit.h"
#include "screens/school_screen.h"
#include "world/game_state.h"

namespace {

void draw_pending(const char* what, int32_t code) {
  clear_frame();
  draw_back_button();
  put_text_fmt(100, 200, color_text(), font16, "%s（大会コード%d、この画面は準備中です）", what, code);
}

}  // namespace

void univ_last_summary_view_placeholder(int32_t, int32_t code) {
  draw_pending("前回大会の結果概要", code);
  run_back_page();
}

void univ_last_results_draw_placeholder(int32_t code) { draw_pending("前回大会の全体概要", code); }

void univ_last_results_view_placeholder(int32_t code) {
  draw_pending("前回大会の全体概要", code);
  run_back_page();
}

void univ_school_records_view_placeholder(int32_t code) {
  draw_pending("学内記録", code);
  run_back_page();
}
