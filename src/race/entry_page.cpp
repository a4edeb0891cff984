// The pieces every entry page uses: the opening panel, the top bar, the
// confirmation, the stage selector's step and the stage-count page.
#include "frame/input.h"
#include "kit/kit.h"
#include "race/race.h"
#include "world/world.h"

// Paints over the current frame without clearing it, presents, waits for a press, then waits 400
// ms more.
void entry_opening_panel(const char* title) {
  paint_rect(280, 170, 800, 270, color_panel(), 1);
  put_text(300, 180, title, color_text(), font24);
  put_text(300, 215, "次の画面で出場選手を決定してください", color_text(), font16);
  put_text(300, 245, "Hit any key or click", color_text(), font16);
  present_frame();
  wait_for_press();
  wait_ms(400);
}

// The boxes at y 0..16 lie over the labels of entry_top_bar_draw; "コース紹介" is not among them. Going
// to the runner screen first points shown_univ and shown_koukou at the shown runners' schools,
// when those indices are in range.
bool entry_top_bar_left() {
  struct top {
    int x1, x2, screen;
  } tops[] = {{0, 32, SCREEN_MENU}, {50, 114, SCREEN_RUNNER}, {130, 194, SCREEN_SCHOOL},
              {210, 274, SCREEN_LAST_RACE}, {290, 354, SCREEN_RECORDS}};
  for (const top& t : tops) {
    if (click_in_rect(t.x1, 0, t.x2, 16) != 1) continue;
    if (t.screen == SCREEN_RUNNER) {
      if (shown_senshu_univ >= 0 && shown_senshu_univ < SENSHU_UNIV_COUNT)
        shown_univ = senshu_univ_table[shown_senshu_univ].univ_id;
      if (shown_senshu_koukou >= 0 && shown_senshu_koukou < SENSHU_KOUKOU_COUNT)
        shown_koukou = senshu_koukou_table[shown_senshu_koukou].koukou_id;
    }
    game_screen = t.screen;
    click_pause();
    game_mode = MODE_RUNNING;
    return true;
  }
  return false;
}

// A click on "大会へ進む＞＞" wins first. Under inactive_guard, typed characters are discarded and
// nothing is confirmed. Enter counts only once held and then released.
bool entry_confirm_requested() {
  if (click_in_rect(890, 0, 1023, 16) == 1) return true;
  if (inactive_guard()) {
    flush_typed_chars();
    return false;
  }
  if (key_state(DIK_RETURN) != 1) return false;
  return wait_key_release(DIK_RETURN);
}

void entry_stage_count_page(int stage, int count) {
  clear_frame();
  put_text_fmt(200, 300, color_text(), font16, "%d区の選手が現在%d名選択されています", stage + 1, count);
  put_text(200, 400, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
}

void entry_top_bar_draw() {
  const int green = color_link();
  put_text(0, 0, "MENU", green, font16);
  put_text(50, 0, "選手画面", green, font16);
  put_text(130, 0, "学校画面", green, font16);
  put_text(210, 0, "前回大会", green, font16);
  put_text(290, 0, "記録画面", green, font16);
  put_text(600, 0, "コース紹介", green, font16);
  put_text(890, 0, "大会へ進む＞＞", green, font16);
}

// With race_stage_count 10, the left button goes from 9 to NOT_RUN and from -1 to 0. The right
// button goes from 0 to -1 and from -1 to 9.
int32_t entry_stage_step(int32_t stage, int button) {
  if (button == 1) return stage + 1 > race_stage_count - 1 ? NOT_RUN : stage + 1;
  return stage - 1 < -1 ? race_stage_count - 1 : stage - 1;
}
