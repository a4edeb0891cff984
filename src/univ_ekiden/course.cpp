// Course files: the stage count and one slope file per stage, read with the
// number grammar of the shipped number files, into the course arrays.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

// Reads a relay course into race_stage_count, course_elevation and course_rows: first the stage
// count, then one slope file per stage. Every file is read field by field with read_field, which
// keeps only the digits, '-' and '.' of each field ended by a comma or a newline.
// read_number_table applies the same grammar to a table with one value per line. A missing file, a
// bad count or an out-of-range slope shows a page through fail_page, which sets game_mode to
// MODE_QUIT, and the loader returns false.
enum field_end { END_COMMA, END_LINE, END_FILE, END_CUT };

constexpr int FIELD_MAX = 100;

// One field: up to 100 characters read, of which the digits, '-' and '.' are kept.
field_end read_field(FILE* f, char (&text)[FIELD_MAX + 1], bool* has_digit) {
  // kept never exceeds count, and count stops at 100, so text[kept] always fits the 101-byte
  // buffer; a '\r' before '\n' is counted but dropped, so CRLF lines read like LF lines.
  int kept = 0, count = 0;
  *has_digit = false;
  for (;;) {
    int c = std::fgetc(f);
    // A 0xFF byte ends the read just like end of file.
    if (c == EOF || c == 0xFF) {
      text[kept] = '\0';
      return END_FILE;
    }
    if (c == ',') {
      text[kept] = '\0';
      return END_COMMA;
    }
    if (c == '\n') {
      text[kept] = '\0';
      return END_LINE;
    }
    ++count;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      text[kept++] = static_cast<char>(c);
      if (c >= '0' && c <= '9') *has_digit = true;
    }
    // A cut field leaves the rest of its characters to the next call, which reads them as a
    // further field on the same line.
    if (count >= FIELD_MAX) {
      text[kept] = '\0';
      return END_CUT;
    }
  }
}

// atoi without its overflow: saturates at the int range.
int32_t to_int(const char* s) {
  errno = 0;
  long long v = std::strtoll(s, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void fail_page(const char* text, int n) {
  clear_frame();
  put_text_fmt(100, 100, pack_color(200, 200, 200), font16, text, n);
  present_frame();
  wait_for_press();
  game_mode = MODE_QUIT;
}

}  // namespace

// Stores each field that has a digit into out[line]; a later field on the same line overwrites the
// earlier one, and a line without digits keeps its old value. Returns true once the file has
// opened, however many lines it had.
bool read_number_table(const char* relative, int32_t* out, int max_lines) {
  FILE* f = game_fopen(relative, "rb");
  if (!f) return false;
  char text[FIELD_MAX + 1];
  bool digit = false;
  int line = 0;
  while (line < max_lines) {
    field_end e = read_field(f, text, &digit);
    if (digit) out[line] = to_int(text);
    if (e == END_LINE) ++line;
    if (e == END_FILE) break;
  }
  std::fclose(f);
  return true;
}

bool load_course(const char* stem, const char* count_fail, const char* slope_fail, const char* echo_fail) {
  (void)echo_fail;  // the echo files are best effort: a failure to write one is not reported
  char path[128];
  std::snprintf(path, sizeof path, "data/kukansuu/%s/kukansuu.txt", stem);
  FILE* f = game_fopen(path, "rb");
  if (!f) {
    fail_page(count_fail, 0);
    return false;
  }
  char text[FIELD_MAX + 1];
  bool digit = false;
  // Starting from the current count means a file without digits keeps that count; when several
  // fields hold digits, the last one wins.
  int32_t count = race_stage_count;
  for (;;) {
    field_end e = read_field(f, text, &digit);
    if (digit) count = to_int(text);
    if (e == END_FILE) break;
  }
  std::fclose(f);
  if (count < 0) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "data/kukansuu/%s/kukansuu.txtの区間数が不正です(%d)", stem, count);
    fail_page(msg, 0);
    return false;
  }
  // A count above MAX_STAGES is clamped to it rather than refused, and the stored count decides
  // how many slope files are read below.
  if (count > MAX_STAGES) count = MAX_STAGES;
  race_stage_count = count;

  for (int k = 0; k < race_stage_count; ++k) {
    std::snprintf(path, sizeof path, "data/hyoukousa/%s/%02d.txt", stem, k + 1);
    FILE* in = game_fopen(path, "rb");
    if (!in) {
      fail_page(slope_fail, k + 1);
      return false;
    }
    char echo_path[128];
    std::snprintf(echo_path, sizeof echo_path, "data/hyoukousa/%s/test%02d.txt", stem, k + 1);
    FILE* echo = game_fopen(echo_path, "wb");
    int r = 0, rows = 0;
    bool bad = false;
    int bad_row = 0;
    while (rows < MAX_ROWS) {
      field_end e = read_field(in, text, &digit);
      if (digit) {
        double v = std::strtod(text, nullptr);
        // The test is written as !(|v| <= limit) so that a NaN is refused too; the first bad row
        // stops the load, and earlier stages stay loaded.
        if (!(std::fabs(v) <= COURSE_SLOPE_LIMIT)) {
          bad = true;
          bad_row = r + 1;
          break;
        }
        // Several fields on one row overwrite the same cell, so the last value of a row is the one
        // kept.
        course_elevation[k][r] = v;
        if (echo) std::fprintf(echo, "kukanbangou=%d gyousuu=%d %.10lf", k, r, v);
      }
      if (e == END_COMMA) {
        if (echo) std::fputc(',', echo);
      } else if (e == END_LINE) {
        if (echo) std::fputc('\n', echo);
        ++r;
        ++rows;
      } else if (e == END_FILE) {
        break;
      }
    }
    std::fclose(in);
    if (echo) std::fclose(echo);
    if (bad) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "data/hyoukousa/%s/%02d.txtの%d行目の勾配が範囲外です", stem, k + 1, bad_row);
      fail_page(msg, 0);
      return false;
    }
    course_rows[k] = rows;
  }
  return true;
}

bool load_course_relay(const univ_relay_desc& d) {
  return load_course(d.stem, "kukansuu.txtの読み込みに失敗", d.slope_fail, "test_%02d.txtの書き込みに失敗");
}
