// The course pages: the course table of a course with an elevation profile of
// every stage (the loaded course, the previous edition's, a family's own with
// its line) and the pages of one line of text (the track meets'). None loads a
// file.
#include "frame/input.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "world/world.h"

// Altitude runs on from one stage into the next, so each profile point is a height above the
// course start, and every value is also written into course_altitude. A stage count below 0 or
// above MAX_STAGES is clamped for drawing, but the header line still prints the raw count.
void course_table_draw(int32_t stage_count, const int32_t* rows_of, const double (*slopes)[MAX_ROWS], const char* explanation) {
  const int grey = pack_color(200, 200, 200), dim = pack_color(100, 100, 100), green = pack_color(0, 200, 0);
  clear_frame();
  put_text(0, 18, "戻る", green, font16);
  const int stages = stage_count < 0 ? 0 : stage_count > MAX_STAGES ? MAX_STAGES : stage_count;
  double high[MAX_STAGES], low[MAX_STAGES];
  double altitude = 0.0;
  int total_rows = 0;
  for (int k = 0; k < stages; ++k) {
    high[k] = -999999999.0;
    low[k] = 999999999.0;
    for (int r = 0; r < rows_of[k] && r < MAX_ROWS; ++r) {
      // Each 100 m row adds 100 times its slope; for example, a slope of 0.02 raises the altitude
      // by 2.0.
      altitude += slopes[k][r] * 100.0;
      course_altitude[k][r] = altitude;
      if (altitude > high[k]) high[k] = altitude;
      if (altitude < low[k]) low[k] = altitude;
      ++total_rows;
    }
  }
  // Every row is 100 m, so the row count is printed as km with one decimal: 215 rows give
  // "21.5km".
  put_text_fmt(10, 40, grey, font16, "全%d区間　合計%d.%dkm", stage_count, total_rows / 10, total_rows % 10);
  if (explanation) put_text(10, 60, explanation, grey, font16);
  // There are seven grid lines from 0 to 30 km, 100 px per 5 km, which is 2 px per row and the
  // same x step the profile uses.
  for (int k = 0; k <= 6; ++k) {
    paint_line(300 + 100 * k, 100, 300 + 100 * k, 100 + 60 * stages, dim, 1);
    put_text_fmt(292 + 100 * k, 85, grey, font12, "%dkm", 5 * k);
    put_text_fmt(292 + 100 * k, 103 + 60 * stages, grey, font12, "%dkm", 5 * k);
  }
  for (int i = 0; i < stages; ++i) {
    const int y = 100 + 60 * i;
    const int rows = rows_of[i] < 0 ? 0 : rows_of[i] > MAX_ROWS ? MAX_ROWS : rows_of[i];
    // a stage without rows has no extremes: no height difference
    const double diff = rows > 0 ? high[i] - low[i] : 0.0;
    put_text_fmt(2, y, grey, font16, "%2d区", i + 1);
    put_text_fmt(50, y, grey, font16, "距離%d.%dkm", rows_of[i] / 10, rows_of[i] % 10);
    put_text_fmt(50, y + 20, grey, font16, "高低差%dm", static_cast<int>(diff));
    if (rows > 1) {
      // The scale fits the stage's height range into 45 px; with a 90 m range it is 0.5 px per
      // metre. The highest point sits at depth 0 and the lowest at 45. A range under 0.1 m takes a
      // fixed scale of 450 instead of dividing by almost zero.
      const double scale = diff < 0.1 && diff > -0.1 ? 450.0 : 45.0 / diff;
      auto depth = [&](double a) { return static_cast<int>((high[i] - a) * scale); };
      // Segment j joins row j-1 to row j and starts 2 px per row from x 300.
      for (int j = 1; j < rows; ++j)
        paint_line(300 + 2 * (j - 1), y + 7 + depth(course_altitude[i][j - 1]), 303 + 2 * (j - 1),
                   y + 8 + depth(course_altitude[i][j]), green, 1);
    }
    paint_rect(0, y - 1, 1024, y + 59, dim, 0);
  }
  present_frame();
}

// Track meets have no profile, so the page is one line of text followed by the back-page loop.
void text_course_page(int x, const char* text) {
  clear_frame();
  draw_back_button();
  put_text(x, 100, text, color_text(), font16);
  run_back_page();
}

void course_info_ekiden_draw() { course_table_draw(race_stage_count, course_rows, course_elevation, nullptr); }
void course_info_ekiden() {
  course_info_ekiden_draw();
  wait_back_button();
}
void course_info_last_ekiden_draw() {
  course_table_draw(last_race_stage_count, last_course_rows, last_course_elevation, nullptr);
}
void course_info_last_ekiden() {
  course_info_last_ekiden_draw();
  wait_back_button();
}
void course_info_track1500() { text_course_page(400, "トラック1500mです"); }
void course_info_track5000() { text_course_page(400, "トラック5000mです"); }
void course_info_track10000() { text_course_page(400, "トラック10000mです"); }
