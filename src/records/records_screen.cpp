// The records screen: its state, the frame every page shares (date, weather,
// top bar, side toggle, grade filter, category menu) and the loop.
#include "koukou_views/koukou_history.h"
#include "records/records_screen.h"

#include <cstdint>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "records/text_line_viewer.h"
#include "world/game_state.h"
#include "world/world_tables.h"

// These are not reset when records_screen starts, so the page, the filters and the row ids carry
// over between visits.
int32_t records_page;
int32_t records_grade_filter;
int32_t records_grade_filter_univ;
// Every row starts empty (-1). runner_row_clicked skips a row whose id is outside the side's
// runner table, so a -1 row ignores clicks.
int32_t records_row_runner_ids[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

int green() { return pack_color(0, 200, 0); }

// Categories 3 through 5 carry the grade filter, and the loop tries runner_row_clicked only on
// them.
bool grade_filter_shown() { return records_screen_category >= 3 && records_screen_category <= 5; }
// The university side gets a fifth box, so kGradeLabels[4] is only drawn there.
int grade_boxes() { return records_screen_univ == 1 ? 5 : 4; }
// This returns a reference, so the loop's assignment writes the filter of the side shown, and each
// side keeps its own choice.
int32_t& grade_filter() { return records_screen_univ == 1 ? records_grade_filter_univ : records_grade_filter; }

constexpr const char* kGradeLabels[5] = {"全学年", "1年生", "2年生", "3年生", "4年生"};

// Stage counts of the relay record pages by side and category (0: no stage boxes),
// with the code or kind their stage boxes open.
struct stage_boxes {
  int category;
  int stages;
  int32_t code;
};
// The outer index is records_screen_univ. The {-1, 0, 0} entry matches no category and has no
// stages, so the high-school row is padded to three entries.
constexpr stage_boxes kStageBoxes[2][3] = {{{11, 7, 1}, {12, 6, 3}, {-1, 0, 0}},
                                           {{11, 6, 10}, {12, 8, 11}, {13, 10, 1}}};

void draw_frame() {
  // game_day 5 and 15 select the first and middle thirds of the month, and any other day falls to
  // the last third.
  const char* part = game_day == 5 ? "%d年%d月上旬" : game_day == 15 ? "%d年%d月中旬" : "%d年%d月下旬";
  put_text_fmt(0, 30, color_text(), font16, part, game_year, game_month);
  put_text(128, 30, weather_label(weather_class), color_text(), font16);
  put_text(180, 30, wind_label(wind_class), color_text(), font16);
  draw_top_bar(TOP_BAR_RECORDS);
  put_text(290, 30, "高校", green(), font16);
  put_text(330, 30, "大学", green(), font16);
  // Both side labels are drawn green first, then the chosen one is drawn again in the text colour.
  // The grade boxes and category rows below are highlighted the same way.
  put_text(records_screen_univ == 0 ? 290 : 330, 30, records_screen_univ == 0 ? "高校" : "大学", color_text(), font16);
  if (grade_filter_shown()) {
    for (int i = 0; i < grade_boxes(); ++i) put_text(400 + 60 * i, 30, kGradeLabels[i], green(), font16);
    const int32_t f = grade_filter();
    // A filter value outside the box range leaves every box green.
    if (f >= 0 && f < grade_boxes()) put_text(400 + 60 * f, 30, kGradeLabels[f], color_text(), font16);
  }
  for (int c = 0; c < RECORDS_CATEGORIES; ++c) {
    const char* label = records_category_label(records_screen_univ, c);
    // A row without a label leaves a gap but keeps its 20 pixels, so row c stays at y = 60 + 20c,
    // which matches the click rects in the loop.
    if (label) put_text(0, 60 + 20 * c, label, green(), font16);
  }
  const char* chosen = records_category_label(records_screen_univ, records_screen_category);
  if (chosen) put_text(0, 60 + 20 * records_screen_category, chosen, color_text(), font16);
}

// The stage boxes of the relay record page shown: true when one was clicked
// (its top ten has been shown and has returned).
bool stage_box_clicked() {
  for (const stage_boxes& b : kStageBoxes[records_screen_univ]) {
    if (b.category != records_screen_category) continue;
    for (int j = 0; j < b.stages; ++j) {
      // The boxes stand 30 pixels apart from y 140, on the same lines where relay_records_draw
      // puts the stage times. For example, j = 2 spans y 200..216.
      if (click_in_rect(250, 140 + 30 * j, 378, 156 + 30 * j) != 1) continue;
      // The top-ten view waits for 戻る itself and then returns here. The caller redraws the page
      // afterwards.
      if (records_screen_univ == 1) univ_kukan_top10_view(b.code, j);
      else koukou_kukan_top10_view(b.code, j);
      return true;
    }
  }
  return false;
}

// A row of the current-best page: opens the runner screen on that runner.
bool runner_row_clicked() {
  // The rows stand 30 pixels apart from y 100, and row k pairs with records_row_runner_ids[k]. A
  // rejected id lets the scan go on to the next row.
  for (int k = 0; k < 10; ++k) {
    if (click_in_rect(350, 100 + 30 * k, 478, 116 + 30 * k) != 1) continue;
    const int32_t id = records_row_runner_ids[k];
    if (records_screen_univ == 0) {
      if (id < 0 || id >= SENSHU_KOUKOU_COUNT) continue;
      runner_screen_tab = 0;
      shown_senshu_koukou = id;
      const int32_t s = senshu_koukou_table[id].koukou_id;
      // shown_koukou changes only when the runner's school id is in range, otherwise it keeps its
      // earlier value.
      if (s >= 0 && s < KOUKOU_COUNT) shown_koukou = s;
    } else {
      if (id < 0 || id >= SENSHU_UNIV_COUNT) continue;
      runner_screen_tab = 1;
      shown_senshu_univ = id;
      const int32_t u = senshu_univ_table[id].univ_id;
      if (u >= 0 && u < UNIV_COUNT) shown_univ = u;
    }
    // Setting game_screen hands control over, and the caller returns from records_screen right
    // after.
    game_screen = SCREEN_RUNNER;
    return true;
  }
  return false;
}

}  // namespace

void records_screen_draw() {
  clear_frame();
  // The wait message is presented before records_page_body runs, because building the body can
  // take a long time.
  put_text(200, 400, "表示準備中です…非常に時間がかかる可能性がありますm(__)m", color_text(), font16);
  present_frame();
  clear_frame();
  draw_frame();
  records_page_body(records_screen_univ, records_screen_category);
  if (game_mode == MODE_QUIT) return;  // the window went while a winners file was read
  present_frame();
}

void records_screen() {
  // A side or category from a damaged save opens the first page.
  if (records_screen_univ < 0 || records_screen_univ > 1) records_screen_univ = 0;
  // For example, a category of 25 or -1 becomes 0. The page index and the grade filters are not
  // checked here.
  if (records_screen_category < 0 || records_screen_category >= RECORDS_CATEGORIES) records_screen_category = 0;
  records_screen_draw();
  screen_entry_handshake();
  while (game_mode != MODE_QUIT) {
    // The coach career viewer takes over the frame, so the page is redrawn once it returns.
    if (click_in_rect(730, 0, 794, 16) == 1) {
      coach_career_view();
      click_pause();
      records_screen_draw();
    }
    if (top_bar_exit(TOP_BAR_RECORDS)) return;
    if (grade_filter_shown()) {
      for (int i = 0; i < grade_boxes(); ++i) {
        if (click_in_rect(400 + 60 * i, 30, 448 + 60 * i, 46) != 1) continue;
        grade_filter() = i;
        records_screen_draw();
      }
    }
    if (click_in_rect(290, 30, 322, 46) == 1) {
      records_screen_univ = 0;
      records_screen_draw();
    }
    if (click_in_rect(330, 30, 362, 46) == 1) {
      records_screen_univ = 1;
      records_screen_draw();
    }
    // Only category 21 pages with the arrow keys.
    if (records_screen_category == 21) {
      if (key_pressed(DIK_UP) == 1) {
        if (records_page > 0) --records_page;
        records_screen_draw();
        click_pause();
      }
      if (key_pressed(DIK_DOWN) == 1) {
        // records_page has no upper bound other than INT32_MAX, and this guard keeps the increment
        // within it.
        if (records_page < INT32_MAX) ++records_page;
        records_screen_draw();
        click_pause();
      }
    }
    for (int i = 0; i < RECORDS_CATEGORIES; ++i) {
      if (click_in_rect(0, 60 + 20 * i, 128, 76 + 20 * i) != 1) continue;
      records_screen_category = i;
      records_screen_draw();
      click_pause();
      // The scan stops at the first hit, so one click changes the category once.
      break;
    }
    if (stage_box_clicked()) {
      // game_mode is checked before redrawing, because the window may have closed while the stage
      // view ran.
      if (game_mode == MODE_QUIT) return;
      records_screen_draw();
      click_pause();
    }
    // On success runner_row_clicked has already set game_screen to the runner screen, so the loop
    // returns.
    if (grade_filter_shown() && runner_row_clicked()) return;
    if (!screen_idle()) return;
  }
}
