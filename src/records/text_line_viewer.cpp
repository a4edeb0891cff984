/*
 * Shows a whole data file of text-line records as a scrolling page. text_line_viewer loads the
 * file into memory once, then redraws the page at the current read position each time the wheel or
 * a scroll key moves it, until 戻る is clicked or the window closes. The read position comes from
 * the int32_t that the descriptor points at and is written back there on every exit, so each file
 * reopens where it was left. The named view functions build a path and a title and choose which
 * saved position each file uses.
 */
#include "records/text_line_viewer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "records/text_line_file.h"
#include "world/world_tables.h"

// The read position of change_history_view starts at 0, which puts the first line on top.
int32_t nenpyouichi_henkourireki = 0;

namespace {

// This blocks until a press, then waits 300 ms before returning to the caller.
void viewer_message(const char* message) {
  clear_frame();
  put_text(240, 372, message, color_text(), font16);
  present_frame();
  wait_for_press();
  wait_ms(300);
}

// Positions are computed in 64 bits and narrowed here, so a sum past either int32_t limit sticks
// at that limit instead of wrapping.
int32_t clamp_i32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void draw_page(const text_line_viewer_desc& d, const std::vector<unsigned char>& buf, int32_t p) {
  paint_rect(0, 35, 1023, 36, color_text(), 1);
  text_line_row rows[kTextLinePageRows];
  const int shown = text_line_page(buf.data(), buf.size(), p, rows);
  for (int i = 0; i < shown; ++i) {
    const text_line_row& r = rows[i];
    // Rows stand 24 pixels apart below the rule at y 35, so row 29 lands at y 746.
    int y = 50 + 24 * r.row;
    // Lines tagged -1 show only their text. Version files print month and day as a version number,
    // so 3 and 7 give Ver3.07.
    if (r.tag != -1) {
      if (d.version_tags)
        put_text_fmt(2, y, color_text(), font16, "Ver%d.%02d", r.month, r.day);
      else
        put_text_fmt(2, y, color_text(), font16,
                     r.day == 5 ? "%d年%d月上旬" : r.day == 15 ? "%d年%d月中旬" : "%d年%d月下旬", r.tag, r.month);
    }
    put_text(150, y, r.text, color_text(), font16);
  }
  // The top strip is painted after the lines, so no line shows under the 戻る box or the title.
  paint_rect(0, 0, 1023, 30, color_black(), 1);
  put_text(10, 10, "戻る", color_link(), font16);
  put_text(d.title_x, 10, d.title, color_text(), font16);
  if (!d.version_tags) {
    put_text(890, 731, "CTRL+Homeで文頭", color_text(), font16);
    put_text(890, 751, "CTRL+Endで文末", color_text(), font16);
  }
  present_frame();
}

bool held(int code) { return key_state(code) == 1; }

}  // namespace

// A positive step stops at 0 and a negative one at 3 - n, which keeps the last three lines on
// screen. For example, with n = 100, p = -95 and step -10 gives -105, which is held at -97.
int32_t text_line_scroll(int32_t p, int32_t step, int32_t n) {
  int64_t v = int64_t(p) + step;
  if (step > 0 && v > 0) v = 0;
  if (step < 0 && v < 3 - int64_t(n)) v = 3 - int64_t(n);
  return clamp_i32(v);
}

void text_line_viewer(const text_line_viewer_desc& d) {
  clear_frame();
  paint_rect(0, 0, 1023, 30, color_black(), 1);
  put_text(10, 10, "表示準備中です…しばらくお待ちください", color_text(), font16);
  present_frame();

  // The first open only checks that the file is there and is closed again. A size of zero or less
  // is reported the same way as a missing file.
  long long size = game_file_size(d.path);
  FILE* f = game_fopen(d.path, "rb");
  if (!f) {
    viewer_message("データが見つかりません。Hit Any Key");
    return;
  }
  std::fclose(f);
  if (size <= 0) {
    viewer_message("データが見つかりません。Hit Any Key");
    return;
  }
  std::vector<unsigned char> buf;
  try {
    // The buffer size comes from the file, so a failed allocation is caught here and reported, and
    // the viewer returns without showing anything.
    buf.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    viewer_message("メモリの確保に失敗しました　Hit Any Key");
    return;
  }
  f = game_fopen(d.path, "rb");
  if (!f) {
    viewer_message("データが見つかりません。Hit Any Key");
    return;
  }
  // A short read shrinks the buffer, so the record count below matches the bytes actually read.
  buf.resize(std::fread(buf.data(), 1, buf.size(), f));
  std::fclose(f);
  const int32_t n = text_line_count(buf.size());  // a trailing fragment is not shown
  int32_t p = *d.position;

  for (;;) {
    clear_frame();
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      *d.position = p;
      return;
    }
    draw_page(d, buf, p);
    for (;;) {
      // The inner loop polls until some input changes p or ends the view, then breaks out to
      // redraw. One wheel notch moves 2 lines.
      int wheel = read_wheel_notches(1);
      if (click_in_rect(10, 10, 74, 26) == 1) {
        *d.position = p;
        return;
      }
      if (wheel > 0) {
        p = text_line_scroll(p, 2, n);
        break;
      }
      if (wheel < 0) {
        p = text_line_scroll(p, -2, n);
        break;
      }
      bool acted = false;
      // While the window is inactive, keys are ignored and typed characters are flushed.
      if (inactive_guard()) {
        flush_typed_chars();
      } else {
        bool ctrl = held(DIK_LCONTROL) || held(DIK_RCONTROL);
        bool shift = held(DIK_LSHIFT) || held(DIK_RSHIFT);
        bool up = held(DIK_UP), down = held(DIK_DOWN);
        acted = true;
        // The branches are tested in order. Ctrl+Home and Ctrl+End jump to the ends, an arrow
        // alone moves 10 lines, with Shift 30 and with Ctrl 300. Shift is tested before Ctrl, so
        // Shift+Ctrl+Up moves 30.
        if (ctrl && held(DIK_HOME)) p = 0;
        else if (ctrl && held(DIK_END)) p = clamp_i32(3 - int64_t(n));
        else if (up && !shift && !ctrl) p = text_line_scroll(p, 10, n);
        else if (down && !shift && !ctrl) p = text_line_scroll(p, -10, n);
        else if (shift && up) p = text_line_scroll(p, 30, n);
        else if (shift && down) p = text_line_scroll(p, -30, n);
        else if (ctrl && up) p = text_line_scroll(p, 300, n);
        else if (ctrl && down) p = text_line_scroll(p, -300, n);
        else acted = false;
      }
      if (acted) {
        // The 200 ms wait sets the repeat rate while a key stays down.
        wait_ms(200);
        break;
      }
      // Each idle poll sleeps 1 ms, and a window closed here also saves p before returning.
      sleep_ms(1);
      if (pump_messages() == -1) {
        game_mode = MODE_QUIT;
        *d.position = p;
        return;
      }
    }
  }
}

namespace {

constexpr const char* kScrollHint = "↑↓で10行スクロール　SHIFT+で30行　CTRL+で300行　マウスホイールでもスクロール";

// title_x defaults to 100. Setting versions turns on the Ver tags and hides the Ctrl+Home and
// Ctrl+End hints.
void view(const char* path, const char* title, int32_t* position, int title_x = 100, bool versions = false) {
  text_line_viewer({path, title, title_x, versions, position});
}

}  // namespace

void coach_career_view() {
  view("data/kantokukeireki.dat",
       "あなたの監督としての実績　↑↓で10行スクロール　SHIFT+で30行　CTRL+で300行　マウスホイールでもスクロール",
       &nenpyouichi_kantokukeireki);
}

void runner_chronology_view(int32_t runner_id, int32_t side) {
  char path[260], title[512];
  const char* hint = "↑↓で10行 SHIFT+で30行 CTRL+で300行 マウスホイールでもスクロール";
  if (side == 0) {
    if (runner_id < 0 || runner_id >= SENSHU_KOUKOU_COUNT) return;
    const senshu_koukou_rec& r = senshu_koukou_table[runner_id];
    // A runner whose school id is out of range gets an empty school name in the title.
    const char* school = (r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT) ? koukou_table[r.koukou_id].name : "";
    std::snprintf(path, sizeof path, "data/tenki/n_s_koukou%d.dat", runner_id);
    // %.13s reads at most 13 bytes of each name field.
    std::snprintf(title, sizeof title, "%.13s高校　%.13s(%d年)　%s", school, r.name, r.grade, hint);
    view(path, title, &nenpyouichi_senshu_koukou[runner_id]);
  } else {
    if (runner_id < 0 || runner_id >= SENSHU_UNIV_COUNT) return;
    const senshu_univ_rec& r = senshu_univ_table[runner_id];
    const char* univ = (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) ? univ_table[r.univ_id].name : "";
    std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", runner_id);
    std::snprintf(title, sizeof title, "%.13s大学　%.13s(%d年)　%s", univ, r.name, r.grade, hint);
    view(path, title, &nenpyouichi_senshu_univ[runner_id]);
  }
}

void univ_chronology_view() {
  // An out-of-range shown_univ opens nothing.
  if (shown_univ < 0 || shown_univ >= UNIV_COUNT) return;
  char path[260], title[512];
  std::snprintf(path, sizeof path, "data/kako/nenpyou_univ%d.dat", shown_univ);
  std::snprintf(title, sizeof title, "%.13sの年表　%s", univ_table[shown_univ].name, kScrollHint);
  view(path, title, &nenpyouichi_univ[shown_univ]);
}

void koukou_chronology_view() {
  if (shown_koukou < 0 || shown_koukou >= KOUKOU_COUNT) return;
  char path[260], title[512];
  std::snprintf(path, sizeof path, "data/kako/nenpyou_koukou%d.dat", shown_koukou);
  std::snprintf(title, sizeof title, "%.13sの年表　%s", koukou_table[shown_koukou].name, kScrollHint);
  view(path, title, &nenpyouichi_koukou[shown_koukou]);
}

void ekiden_chronology_view(int32_t side) {
  char title[512];
  std::snprintf(title, sizeof title, "%sの年表　%s", side == 0 ? "高校駅伝" : "大学駅伝", kScrollHint);
  // Each side has its own file and its own saved position.
  if (side == 0) view("data/kako/nenpyou_ekiden_koukou.dat", title, &nenpyouichi_ekiden_koukou);
  else view("data/kako/nenpyou_ekiden.dat", title, &nenpyouichi_ekiden);
}

void intercollege_chronology_view() {
  char title[512];
  std::snprintf(title, sizeof title, "対校戦の年表　%s", kScrollHint);
  view("data/kako/nenpyou_inkare.dat", title, &nenpyouichi_inkare);
}

void change_history_view() {
  view("data/henkourireki.dat",
       "変更履歴　↑↓で10行 SHIFT+で30行 CTRL+で300行 マウスホイールでもスクロール CTRL+Homeで文頭 CTRL+Endで文末",
       &nenpyouichi_henkourireki, 60, true);
}
